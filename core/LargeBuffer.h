#pragma once

#include <cstddef>
#include <new>
#include <vector>

// Memory for big buffers (volumes, download bodies, scratch passes). On these
// machines the first touch of a fresh 4 KiB page is the dominant cost of
// filling a new buffer, so buffers of 2 MiB and more come on their own
// 2 MiB-aligned mapping marked for transparent huge pages. Smaller ones come
// from the heap. Either way the memory is zero when handed out.
namespace large_buffer {

constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Zeroed memory for `bytes` bytes, 2 MiB-aligned from kHugePageBytes on.
// Throws std::bad_alloc. Huge pages are a hint: where the system has them
// off, the memory is the same, only slower to fill.
void* Allocate(std::size_t bytes);

// `bytes` is the count given to Allocate.
void Release(void* memory, std::size_t bytes) noexcept;

// Memory for `newBytes` bytes (more than `oldBytes`, the count given to
// Allocate or Grow for `memory`) holding the old bytes first and zeros after.
// The old memory is gone afterwards. Huge-page memory moves by remapping its
// pages, without copying them. Throws std::bad_alloc, leaving the old memory
// as it was.
void* Grow(void* memory, std::size_t oldBytes, std::size_t newBytes);

// Brings in the pages of `bytes` bytes from `start` ahead of the writes that
// would fault them in one by one. Only a hint: nothing happens where the
// system cannot do it.
void Prefault(void* start, std::size_t bytes) noexcept;

}

// An allocator for std::vector on that memory. Elements that a vector adds
// without a value are left as the memory holds them instead of being
// value-initialised, so `resize` before a read touches no page: they are zero
// in fresh memory, but after a shrink a vector regrowing within its capacity
// keeps the old values (use `assign` when zeros are needed there).
template <class T>
class LargeBufferAllocator
{
public:
    using value_type = T;

    LargeBufferAllocator() noexcept = default;
    template <class U>
    LargeBufferAllocator(const LargeBufferAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(large_buffer::Allocate(count * sizeof(T)));
    }

    void deallocate(T* memory, std::size_t count) noexcept { large_buffer::Release(memory, count * sizeof(T)); }

    template <class U>
    void construct(U* place) noexcept(noexcept(::new (static_cast<void*>(place)) U))
    {
        ::new (static_cast<void*>(place)) U;
    }

    template <class U, class... Args>
    void construct(U* place, Args&&... args)
    {
        ::new (static_cast<void*>(place)) U(static_cast<Args&&>(args)...);
    }

    template <class U>
    bool operator==(const LargeBufferAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <class T>
using LargeVector = std::vector<T, LargeBufferAllocator<T>>;
