/*
 * Moves one offset through a block owned by the caller. Each step is checked against the size
 * passed in before any memory or the offset is touched, so a throw leaves the position unchanged.
 */
#include "core/MemoryCursor.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

bool MemoryCursor::Fits(std::int64_t size, std::int64_t count) const
{
    // Subtracting from size instead of adding count to position avoids overflow for huge counts.
    // With size 10 and position 8, a count of 2 fits and 3 does not.
    return count >= 0 && count <= size - position;
}

void MemoryCursor::Read(const unsigned char* data, std::int64_t size, void* buffer, std::int64_t count)
{
    if (!Fits(size, count))
        throw std::runtime_error("Unexpected end of stream while reading.");
    // The copy is skipped for zero bytes, where the block's pointer may be null.
    if (count != 0)
        std::memcpy(buffer, data + position, static_cast<std::size_t>(count));
    position += count;
}

void MemoryCursor::Write(unsigned char* data, std::int64_t size, const void* source, std::int64_t count)
{
    if (!Fits(size, count))
        throw std::runtime_error("Unexpected end of stream while writing.");
    if (count != 0)
        std::memcpy(data + position, source, static_cast<std::size_t>(count));
    position += count;
}

void MemoryCursor::Seek(std::int64_t size, std::int64_t target)
{
    if (target < 0 || target > size)
        throw std::runtime_error("Cannot seek past end of stream.");
    position = target;
}

void MemoryCursor::Skip(std::int64_t size, std::int64_t offset)
{
    std::int64_t target = 0;
    // A sum that overflows int64 throws the same message as a seek past the end.
    if (__builtin_add_overflow(position, offset, &target))
        throw std::runtime_error("Cannot seek past end of stream.");
    Seek(size, target);
}

void MemoryCursor::Clamp(std::int64_t size)
{
    position = std::min(position, size);
}
