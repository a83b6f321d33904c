#pragma once

#include "support/ScopedEnvironment.h"
#include "support/SharedFixtures.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <string>
#include <vector>

// The demo atlas made with `options`, installed where the atlas set looks
// for it: under "Atlases/Atlases" of a working folder of the holder's own.
// The installed atlases are this process's copy of the maker's output.
class InstalledDemoAtlas
{
public:
    explicit InstalledDemoAtlas(const std::vector<std::string>& options = {})
        : workingDirectory(Prepare(folder.Path(), options))
    {
    }

private:
    static std::string Prepare(const std::filesystem::path& root, const std::vector<std::string>& options)
    {
        std::filesystem::create_directories(root / "Atlases");
        std::filesystem::create_directory_symlink(ProcessCopyOf(SharedDemoAtlasFolder(options)) / "Atlases",
                                                  root / "Atlases" / "Atlases");
        return root.string();
    }

    TemporaryFolder folder;
    ScopedWorkingDirectory workingDirectory;
};
