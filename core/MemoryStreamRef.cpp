/*
 * Exposes a block of bytes owned elsewhere as a read-only IOStream. Read, Seek and Skip pass the
 * block's start and size to the cursor, which alone holds the position.
 */
#include "core/MemoryStreamRef.h"

#include <stdexcept>

MemoryStreamRef::MemoryStreamRef(const void* data, std::int64_t size)
    : begin(static_cast<const unsigned char*>(data)), size(size)
{
    // Zero bytes at a null address is accepted and gives an empty stream.
    if (size < 0 || (!data && size != 0))
        throw std::runtime_error("Invalid memory stream size.");
}

void MemoryStreamRef::Read(void* buffer, std::int64_t count)
{
    cursor.Read(begin, size, buffer, count);
}

void MemoryStreamRef::Write(const void*, std::int64_t)
{
    throw std::runtime_error("Cannot write into read-only memory buffer.");
}

std::int64_t MemoryStreamRef::Tell()
{
    return cursor.Position();
}

void MemoryStreamRef::Seek(std::int64_t position)
{
    cursor.Seek(size, position);
}

void MemoryStreamRef::Skip(std::int64_t offset)
{
    cursor.Skip(size, offset);
}

std::int64_t MemoryStreamRef::Size()
{
    return size;
}
