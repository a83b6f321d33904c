#pragma once

// Runs a benchmark with a working directory whose "Atlases" folder is a
// cache folder of atlases made once, so that the atlas set scans only those.

#include "atlas/AtlasSet.h"
#include "core/Folders.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace bench {

class AtlasesInCache
{
public:
    // `atlasesRoot` holds the "Atlases" folder that the atlas set scans.
    explicit AtlasesInCache(const std::filesystem::path& atlasesRoot)
        : folder(std::filesystem::temp_directory_path() / ("corvane-bench-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(folder);
        std::filesystem::create_directory_symlink(atlasesRoot, folder / "Atlases");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        ResetFolderCaches();
    }
    ~AtlasesInCache()
    {
        AtlasSet::DestroyInstance();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
        ResetFolderCaches();
    }
    AtlasesInCache(const AtlasesInCache&) = delete;
    AtlasesInCache& operator=(const AtlasesInCache&) = delete;

private:
    std::filesystem::path folder;
    std::filesystem::path previous;
};

}
