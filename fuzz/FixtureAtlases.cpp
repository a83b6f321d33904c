/*
 * Loads the fixture atlases once per process. The folder comes from an environment variable or a
 * build-time default, and the atlas scan runs with that folder as the working folder. Every
 * failure prints a message and aborts rather than returning.
 */
#include "FixtureAtlases.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "core/Folders.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const char* what, const char* detail)
{
    std::fprintf(stderr, "Fixture atlases: %s %s\n", what, detail);
    std::abort();
}

fs::path FixtureRoot()
{
    const char* chosen = std::getenv("CORVANE_FUZZ_FIXTURES");
    // An unset or empty variable falls back to the path compiled in.
    return fs::path(chosen && *chosen ? chosen : CORVANE_FUZZ_FIXTURES) / "main";
}

bool LoadFixtureAtlases()
{
    // The atlases folder is looked up once, relative to the working folder,
    // and then kept; the driver's own paths stay relative to the folder it
    // was started in.
    try {
        fs::path started = fs::current_path();
        fs::current_path(FixtureRoot());
        // The folder caches are reset so that the next lookup runs now, inside the fixture folder.
        ResetFolderCaches();
        GetAtlasesDirectory();
        fs::current_path(started);
        if (AtlasSet::Instance()->GetCount() == 0)
            Fail("none found under", FixtureRoot().c_str());
        // Each ontology is loaded here, inside the try block, so that a failing load aborts at
        // once with the fixture folder named.
        for (int i = 0; i < AtlasSet::Instance()->GetCount(); ++i)
            AtlasSet::Instance()->GetAtlas(i)->GetOntology();
    } catch (const std::exception& error) {
        Fail(error.what(), FixtureRoot().c_str());
    }
    return true;
}

}

void UseFixtureAtlases()
{
    // A function-local static runs the load only on the first call, however many fuzzers call it.
    static bool loaded = LoadFixtureAtlases();
    (void)loaded;
}

Atlas* FixtureAtlas(const char* project)
{
    UseFixtureAtlases();
    Atlas* atlas = AtlasSet::FindAtlasByProject(project);
    if (!atlas)
        Fail("no atlas of project", project);
    return atlas;
}
