/*
 * POSIX versions of the program's file helpers. The char* helpers refuse null paths and
 * directories, and files open close-on-exec. A rename forces the file and the folders involved to
 * disk. Between file systems, RenameFile falls back to copying beside the target, syncing, then
 * renaming.
 */
#include "core/FileHelpers.h"

#include "platform/DiskSync.h"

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

// A rename between file systems: copy beside the target, force the copy to
// the disk, rename it over the target, then delete the source.
bool MoveAcrossFileSystems(const fs::path& from, const fs::path& to)
{
    fs::path temporary = to;
    temporary += ".moving";
    std::error_code error;
    fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, error);
    // Any failing step deletes the partial copy and leaves the source in place.
    if (error || !SyncFileToDisk(temporary) || ::rename(temporary.c_str(), to.c_str()) != 0) {
        fs::remove(temporary, error);
        return false;
    }
    // A failed folder sync after the rename returns false but keeps both the target and the
    // source.
    if (!SyncFolderToDisk(fs::path(to).parent_path()))
        return false;
    return ::unlink(from.c_str()) == 0;
}

}

bool FileExists(const char* path)
{
    // The file is actually opened, so one without read permission counts as missing.
    if (!path || IsDirectory(path))
        return false;
    int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

bool EntryExists(const fs::path& path)
{
    std::error_code error;
    // symlink_status is used, so a dangling link still counts as an entry. An error yields a
    // status for which exists is false.
    return fs::exists(fs::symlink_status(path, error));
}

bool RemoveFile(const char* path)
{
    return path && !IsDirectory(path) && ::unlink(path) == 0;
}

bool RenameFile(const char* from, const char* to)
{
    if (!from || !to || IsDirectory(from))
        return false;
    // The file's data reaches the disk before the name changes, so the new name never points at
    // data held only in memory.
    if (!SyncFileToDisk(from))
        return false;
    if (::rename(from, to) == 0) {
        fs::path fromFolder = fs::path(from).parent_path();
        fs::path toFolder = fs::path(to).parent_path();
        // The target folder gained an entry and the source folder lost one. Both are synced, but
        // only once when they are the same folder.
        return SyncFolderToDisk(toFolder) && (fromFolder == toFolder || SyncFolderToDisk(fromFolder));
    }
    // EXDEV means the paths are on different file systems, where rename cannot work.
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
    // The glibc "e" mode flag sets O_CLOEXEC, so "rb" becomes "rbe".
    std::string closeOnExec = std::string(mode) + "e";
    return std::fopen(path, closeOnExec.c_str());
}

void OpenFileStream(std::fstream& stream, const char* path, std::ios::openmode mode)
{
    if (!path || IsDirectory(path)) {
        // Leaves errno as a failed open would: EISDIR for a directory, EINVAL for a null path.
        errno = path ? EISDIR : EINVAL;
        stream.setstate(std::ios::failbit);
        return;
    }
    stream.open(path, mode);
}
