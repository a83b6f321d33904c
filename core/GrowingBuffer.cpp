/*
 * Implements GrowingBuffer on large_buffer's Grow, Release and Prefault. Capacity only ever rises,
 * and size never exceeds it.
 */
#include "core/GrowingBuffer.h"

#include "core/LargeBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kSmallestRoom = 64 * 1024;

}

GrowingBuffer::~GrowingBuffer()
{
    // Passes the capacity along with the pointer, the same size that was last given to Grow.
    large_buffer::Release(memory, capacity);
}

void GrowingBuffer::Reserve(std::size_t bytes)
{
    if (bytes <= capacity)
        return;
    memory = static_cast<unsigned char*>(large_buffer::Grow(memory, capacity, bytes));
    capacity = bytes;
}

void GrowingBuffer::Append(const unsigned char* data, std::size_t length)
{
    if (length == 0)
        return;
    if (length > capacity - size) {
        // Refuses growth past half the size_t range, so the sums and the doubling below cannot
        // overflow.
        if (length > static_cast<std::size_t>(-1) / 2 - size)
            throw std::bad_alloc();
        // Example: with 60 KiB used of 64 KiB, appending 10 KiB reserves max(70, 128, 64) = 128
        // KiB. Doubling keeps the number of growths logarithmic.
        Reserve(std::max({size + length, capacity * 2, kSmallestRoom}));
    }
    std::memcpy(memory + size, data, length);
    size += length;
}

void GrowingBuffer::Prefault(std::size_t bytes) noexcept
{
    // Starts past the bytes already appended or already prefaulted and stops at capacity. Example:
    // size 10, prefaulted 40, capacity 100 and bytes 50 touch [40, 60).
    std::size_t start = std::max(size, prefaulted);
    std::size_t end = std::min(capacity, size + bytes);
    if (end <= start)
        return;
    large_buffer::Prefault(memory + start, end - start);
    prefaulted = end;
}
