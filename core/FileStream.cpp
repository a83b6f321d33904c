/*
 * Implements FileStream on a std::fstream. After each library call the stream's fail state is
 * checked, and any failure becomes a std::runtime_error carrying the sentence the user sees. Skip
 * and Size are built on Tell and Seek, so the same position checks apply to them.
 */
#include "core/FileStream.h"

#include "core/FileHelpers.h"

#include <stdexcept>

namespace {

[[noreturn]] void ThrowSeekFailed()
{
    throw std::runtime_error("File seek failed.");
}

}

FileStream::FileStream(const char* path, std::ios::openmode mode)
{
    Open(path, mode);
}

void FileStream::Open(const char* path, std::ios::openmode mode)
{
    // Closing first flushes any file opened before, and this may throw before the new file opens.
    // clear then drops a fail state left over from the old file.
    Close();
    stream.clear();
    OpenFileStream(stream, path, mode);
    if (!stream.is_open() || stream.fail())
        throw std::runtime_error("File could not be opened.");
}

void FileStream::Close()
{
    std::filebuf* file = stream.rdbuf();
    if (file->is_open() && !file->close()) {
        stream.setstate(std::ios::failbit);
        throw std::runtime_error("File could not be written.");
    }
}

void FileStream::Read(void* buffer, std::int64_t count)
{
    if (count < 0)
        throw std::runtime_error("Error while reading file.");
    stream.read(static_cast<char*>(buffer), count);
    // A read that reaches the end stops early and sets failbit. The gcount comparison also catches
    // a read that returned fewer bytes than asked.
    if (stream.fail() || stream.gcount() != count)
        throw std::runtime_error("Error while reading file.");
}

void FileStream::Write(const void* data, std::int64_t count)
{
    if (count < 0)
        throw std::runtime_error("File could not be written.");
    stream.write(static_cast<const char*>(data), count);
    if (stream.fail())
        throw std::runtime_error("File could not be written.");
}

std::int64_t FileStream::Tell()
{
    std::int64_t position = stream.tellg();
    if (position < 0)
        ThrowSeekFailed();
    return position;
}

void FileStream::Seek(std::int64_t position)
{
    if (position < 0)
        ThrowSeekFailed();
    stream.seekg(position);
    if (stream.fail())
        ThrowSeekFailed();
}

void FileStream::Skip(std::int64_t offset)
{
    std::int64_t target = 0;
    // The current position plus the offset is summed in 64 bits, so a sum past the int64 range
    // throws instead of wrapping. A negative result fails inside Seek.
    if (__builtin_add_overflow(Tell(), offset, &target))
        ThrowSeekFailed();
    Seek(target);
}

std::int64_t FileStream::Size()
{
    std::int64_t position = Tell();
    stream.seekg(0, std::ios::end);
    std::int64_t size = stream.tellg();
    // The old position is restored before the check, so even a failed size query tries to leave
    // the position where it was.
    stream.seekg(position);
    if (size < 0 || stream.fail())
        ThrowSeekFailed();
    return size;
}
