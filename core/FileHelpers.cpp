#include "core/FileHelpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

bool IsDirectory(const char* path)
{
    struct stat status;
    return ::stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

bool SyncFile(const char* path, int flags)
{
    int descriptor = ::open(path, flags | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

bool SyncParentFolder(const fs::path& file)
{
    fs::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    return SyncFile(folder.c_str(), O_RDONLY | O_DIRECTORY);
}

// A rename between file systems: copy beside the target, force the copy to
// the disk, rename it over the target, then delete the source.
bool MoveAcrossFileSystems(const fs::path& from, const fs::path& to)
{
    fs::path temporary = to;
    temporary += ".moving";
    std::error_code error;
    fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, error);
    if (error || !SyncFile(temporary.c_str(), O_RDONLY) || ::rename(temporary.c_str(), to.c_str()) != 0) {
        fs::remove(temporary, error);
        return false;
    }
    if (!SyncParentFolder(to))
        return false;
    return ::unlink(from.c_str()) == 0;
}

}

bool FileExists(const char* path)
{
    if (!path || IsDirectory(path))
        return false;
    int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

bool RemoveFile(const char* path)
{
    return path && !IsDirectory(path) && ::unlink(path) == 0;
}

bool RenameFile(const char* from, const char* to)
{
    if (!from || !to || IsDirectory(from))
        return false;
    if (!SyncFile(from, O_RDONLY))
        return false;
    if (::rename(from, to) == 0)
        return SyncParentFolder(to) && (fs::path(from).parent_path() == fs::path(to).parent_path() || SyncParentFolder(from));
    if (errno == EXDEV)
        return MoveAcrossFileSystems(from, to);
    return false;
}

char PathSeparator()
{
    return '/';
}

FILE* OpenCFile(const char* path, const char* mode)
{
    if (!path || !mode || IsDirectory(path))
        return nullptr;
    std::string closeOnExec = std::string(mode) + "e";
    return std::fopen(path, closeOnExec.c_str());
}

void OpenFileStream(std::fstream& stream, const char* path, std::ios::openmode mode)
{
    if (!path || IsDirectory(path)) {
        stream.setstate(std::ios::failbit);
        return;
    }
    stream.open(path, mode);
}
