/*
 * Pairs a zero-filled byte vector with a MemoryCursor and passes the vector's current size into
 * every cursor call, so the bounds always follow the buffer. Resize changes the vector and then
 * clamps the cursor, so a shrink never leaves the position past the end.
 */
#include "core/MemoryStream.h"

#include <stdexcept>

namespace {

std::size_t CheckedBufferSize(std::int64_t size)
{
    // A negative size is refused before the cast, where it would wrap to a huge size_t.
    if (size < 0)
        throw std::runtime_error("Invalid memory stream size.");
    return static_cast<std::size_t>(size);
}

}

MemoryStream::MemoryStream(std::int64_t size)
    : buffer(CheckedBufferSize(size))
{
}

void MemoryStream::Read(void* destination, std::int64_t count)
{
    cursor.Read(buffer.data(), DataSize(), destination, count);
}

void MemoryStream::Write(const void* data, std::int64_t count)
{
    cursor.Write(buffer.data(), DataSize(), data, count);
}

std::int64_t MemoryStream::Tell()
{
    return cursor.Position();
}

void MemoryStream::Seek(std::int64_t position)
{
    cursor.Seek(DataSize(), position);
}

void MemoryStream::Skip(std::int64_t offset)
{
    cursor.Skip(DataSize(), offset);
}

std::int64_t MemoryStream::Size()
{
    return DataSize();
}

unsigned char* MemoryStream::Data()
{
    return buffer.data();
}

std::int64_t MemoryStream::DataSize()
{
    return static_cast<std::int64_t>(buffer.size());
}

unsigned char* MemoryStream::CurrentData()
{
    return buffer.data() + cursor.Position();
}

unsigned char* MemoryStream::Resize(std::int64_t size)
{
    buffer.resize(CheckedBufferSize(size));
    // Clamping after the resize makes CurrentData point at most one byte past the end.
    cursor.Clamp(size);
    return CurrentData();
}
