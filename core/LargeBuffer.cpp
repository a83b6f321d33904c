#include "core/LargeBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Under AddressSanitizer big buffers come from its allocator, so that reads
// and writes past their end are still caught; only the speed differs.
#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_HEAP_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_HEAP_ONLY 1
#endif
#endif

namespace large_buffer {

namespace {

void AdviseHugePages(void* memory, std::size_t bytes)
{
    // Fails harmlessly (EINVAL) where transparent huge pages are not built in.
    madvise(memory, bytes, MADV_HUGEPAGE);
}

#ifndef CORVANE_HEAP_ONLY
std::size_t RoundUpToHugePage(std::size_t bytes)
{
    return (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
}

// Maps one huge page more than asked and trims both ends, which leaves a
// 2 MiB-aligned mapping whatever address the kernel chose.
void* MapAligned(std::size_t mappedBytes)
{
    const std::size_t spanBytes = mappedBytes + kHugePageBytes;
    void* span = mmap(nullptr, spanBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (span == MAP_FAILED)
        throw std::bad_alloc();
    const auto spanStart = reinterpret_cast<std::uintptr_t>(span);
    const std::uintptr_t alignedStart = (spanStart + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    const std::size_t head = alignedStart - spanStart;
    const std::size_t tail = spanBytes - head - mappedBytes;
    if (head != 0)
        munmap(span, head);
    if (tail != 0)
        munmap(reinterpret_cast<void*>(alignedStart + mappedBytes), tail);
    return reinterpret_cast<void*>(alignedStart);
}
#endif

}

void* Allocate(std::size_t bytes)
{
    if (bytes < kHugePageBytes) {
        void* memory = std::calloc(bytes == 0 ? 1 : bytes, 1);
        if (memory == nullptr)
            throw std::bad_alloc();
        return memory;
    }
    if (bytes > static_cast<std::size_t>(-1) - 2 * kHugePageBytes)
        throw std::bad_alloc();
#ifdef CORVANE_HEAP_ONLY
    void* memory = nullptr;
    if (posix_memalign(&memory, kHugePageBytes, bytes) != 0)
        throw std::bad_alloc();
    AdviseHugePages(memory, bytes);
    std::memset(memory, 0, bytes);
    return memory;
#else
    const std::size_t mappedBytes = RoundUpToHugePage(bytes);
    void* memory = MapAligned(mappedBytes);
    AdviseHugePages(memory, mappedBytes);
    return memory;
#endif
}

void Release(void* memory, std::size_t bytes) noexcept
{
    if (memory == nullptr)
        return;
#ifdef CORVANE_HEAP_ONLY
    (void)bytes;
    std::free(memory);
#else
    if (bytes < kHugePageBytes)
        std::free(memory);
    else
        munmap(memory, RoundUpToHugePage(bytes));
#endif
}

void* Grow(void* memory, std::size_t oldBytes, std::size_t newBytes)
{
    if (memory == nullptr)
        return Allocate(newBytes);
#ifndef CORVANE_HEAP_ONLY
    if (oldBytes >= kHugePageBytes) {
        const std::size_t oldMapped = RoundUpToHugePage(oldBytes);
        const std::size_t newMapped = RoundUpToHugePage(newBytes);
        if (newMapped == oldMapped)
            return memory;
        if (newBytes > static_cast<std::size_t>(-1) - 2 * kHugePageBytes)
            throw std::bad_alloc();
        // The new mapping keeps the 2 MiB alignment; the old pages take the
        // place of its first part.
        void* grown = MapAligned(newMapped);
        AdviseHugePages(grown, newMapped);
        if (mremap(memory, oldMapped, oldMapped, MREMAP_MAYMOVE | MREMAP_FIXED, grown) == MAP_FAILED) {
            munmap(grown, newMapped);
            throw std::bad_alloc();
        }
        return grown;
    }
#endif
    void* grown = Allocate(newBytes);
    std::memcpy(grown, memory, oldBytes);
    Release(memory, oldBytes);
    return grown;
}

void Prefault(void* start, std::size_t bytes) noexcept
{
    if (bytes == 0)
        return;
    static const auto pageBytes = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(start) & ~(pageBytes - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(start) + bytes;
    // Fails harmlessly (EINVAL) on kernels without it.
    madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

}
