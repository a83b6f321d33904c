/*
 * Locates the generated atlas package fixtures and caps the size of files the process writes for
 * the life of a ScopedFileSizeLimit. The cap uses the soft RLIMIT_FSIZE, and the destructor undoes
 * it.
 */
#include "AtlasPackages.h"

#include "support/SharedFixtures.h"

#include <sys/resource.h>

#include <csignal>

namespace fs = std::filesystem;

const fs::path& AtlasPackageFixtures(const std::string& part)
{
    return ProcessCopyOf(SharedFixtureFolder("make_atlas_packages.py", {"{out}", DemoAtlasMaker(), part}));
}

// Both limits are saved so the destructor can restore them exactly; only the soft limit is
// lowered.
ScopedFileSizeLimit::ScopedFileSizeLimit(std::uintmax_t bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    previousSoft = limit.rlim_cur;
    previousHard = limit.rlim_max;
    // A write past the limit then fails with EFBIG instead of ending the
    // process.
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    rlimit limit{previousSoft, previousHard};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler);
}
