#pragma once

// Replaces the global operator new of the benchmark program that includes
// it (include it in one file of a program only) to count live heap bytes.
//
// Peak memory is the high-water mark of live heap bytes during one load above
// those live before it, from counting every allocation that goes through
// operator new (malloc_usable_size of each block, so the figure includes the
// allocator's rounding). The process's maximum resident size would also count
// the benchmark's own earlier runs.
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace heap {

inline std::atomic<long long> liveBytes{0};
inline std::atomic<long long> peakBytes{0};

inline void* CountedAllocate(std::size_t size)
{
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    long long live = liveBytes += static_cast<long long>(malloc_usable_size(block));
    long long peak = peakBytes.load();
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return block;
}

inline void CountedFree(void* block)
{
    if (!block)
        return;
    liveBytes -= static_cast<long long>(malloc_usable_size(block));
    std::free(block);
}

// Starts a measurement: the peak becomes what is live now.
inline long long StartPeak()
{
    long long live = liveBytes.load();
    peakBytes = live;
    return live;
}

}

void* operator new(std::size_t size) { return heap::CountedAllocate(size); }
void* operator new[](std::size_t size) { return heap::CountedAllocate(size); }
void operator delete(void* block) noexcept { heap::CountedFree(block); }
void operator delete[](void* block) noexcept { heap::CountedFree(block); }
void operator delete(void* block, std::size_t) noexcept { heap::CountedFree(block); }
void operator delete[](void* block, std::size_t) noexcept { heap::CountedFree(block); }
