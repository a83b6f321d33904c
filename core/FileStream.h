#pragma once

#include "core/IOStream.h"

#include <fstream>

// A stream over one file, opened through OpenFileStream. Reading and writing
// share one file position. After a failed operation the stream stays failed
// and callers discard it.
class FileStream : public IOStream
{
public:
    FileStream() = default;
    // Throws "File could not be opened." like Open.
    FileStream(const char* path, std::ios::openmode mode);
    ~FileStream() override = default;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    void Read(void* buffer, std::int64_t count) override;
    void Write(const void* data, std::int64_t count) override;
    std::int64_t Tell() override;
    void Seek(std::int64_t position) override;
    void Skip(std::int64_t offset) override;
    std::int64_t Size() override;

    // Closes any file opened before. Readers pass binary input, writers
    // binary output (which empties an existing file).
    virtual void Open(const char* path, std::ios::openmode mode);
    // Throws "File could not be written." when the last buffered bytes
    // cannot reach the file; the file is closed either way. The destructor
    // closes silently.
    virtual void Close();

private:
    std::fstream stream;
};
