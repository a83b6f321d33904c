#include "AtlasPackages.h"

#include "support/Fixtures.h"
#include "support/TemporaryFolder.h"

#include <sys/resource.h>

#include <csignal>
#include <map>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;

const fs::path& AtlasPackageFixtures(const std::string& part)
{
    static std::map<std::string, std::unique_ptr<TemporaryFolder>> written;
    std::unique_ptr<TemporaryFolder>& folder = written[part];
    if (!folder) {
        auto made = std::make_unique<TemporaryFolder>();
        if (RunFixtureScript("make_atlas_packages.py",
                             {made->Path().string(), (fs::path(CORVANE_TEST_SOURCE_DIR) / "../tools/make-demo-atlas").string(),
                              part})
            != 0)
            throw std::runtime_error("make_atlas_packages.py failed for " + part);
        folder = std::move(made);
    }
    return folder->Path();
}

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
