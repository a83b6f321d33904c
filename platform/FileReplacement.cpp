/*
 * Writes new contents beside the file, forces them to disk and renames them over the old file. The
 * errno of whichever step failed becomes the caller's error code.
 */
#include "platform/FileReplacement.h"

#include "platform/DiskSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

bool WriteAll(int descriptor, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        // A signal interrupted the write before anything was written, so it is tried again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            // A write that takes nothing without saying why is a full disk.
            if (count == 0)
                errno = ENOSPC;
            return false;
        }
        // A short write is not an error; the loop writes the rest.
        written += static_cast<std::size_t>(count);
    }
    return true;
}

bool WriteNewFile(const std::filesystem::path& path, const std::string& bytes)
{
    // O_TRUNC makes a ".new" file left from an earlier failed attempt start empty; the umask
    // further limits the mode.
    int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return false;
    bool written = WriteAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    // Saved before close so that the reported reason is the write's or fsync's.
    int writeError = errno;
    // A file system may report a failed write only when the file closes.
    bool closed = ::close(descriptor) == 0;
    if (!written)
        errno = writeError;
    return written && closed;
}

}

bool ReplaceFileContents(const std::filesystem::path& file, const std::string& bytes, std::error_code& error)
{
    std::filesystem::path temporary = file;
    temporary += ".new";
    if (!WriteNewFile(temporary, bytes) || ::rename(temporary.c_str(), file.c_str()) != 0) {
        // Assigned before unlink, whose own errno would otherwise replace the reason.
        error.assign(errno, std::generic_category());
        ::unlink(temporary.c_str());
        return false;
    }
    error.clear();
    // Makes the rename itself durable. A failure here is ignored because the new contents are
    // already in place.
    SyncFolderToDisk(file.parent_path());
    return true;
}
