/*
 * Forces a file or folder to disk by opening it read-only, calling fsync and closing it. An empty
 * folder path stands for the current directory.
 */
#include "platform/DiskSync.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

bool Sync(const std::filesystem::path& path, int flags)
{
    int descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

}

bool SyncFileToDisk(const std::filesystem::path& file)
{
    return Sync(file, O_RDONLY);
}

bool SyncFolderToDisk(const std::filesystem::path& folder)
{
    return Sync(folder.empty() ? std::filesystem::path(".") : folder, O_RDONLY | O_DIRECTORY);
}
