#include "core/LargeBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef CORVANE_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace large_buffer {

namespace {

// AddressSanitizer knows nothing of memory mapped here; the sanitized
// builds run the same mappings and tell it and its leak checker about them.
// The mapping keeps room after the buffer, poisoned, so that a read or write
// past the end is caught as on the heap; and the buffer is a root of the leak
// checker, which does not look into mappings it did not make, so that the
// heap memory its records point to counts as reached.
#ifdef CORVANE_ADDRESS_SANITIZER
constexpr std::size_t kGuardBytes = 4096;
#else
constexpr std::size_t kGuardBytes = 0;
#endif

void Track(void* memory, std::size_t bytes, std::size_t mappedBytes)
{
#ifdef CORVANE_ADDRESS_SANITIZER
    ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(memory) + bytes, mappedBytes - bytes);
    __lsan_register_root_region(memory, bytes);
#else
    (void)memory;
    (void)bytes;
    (void)mappedBytes;
#endif
}

// Before the pages go or move: a mapping made later at these addresses must
// not find them poisoned.
void Untrack(void* memory, std::size_t bytes, std::size_t mappedBytes)
{
#ifdef CORVANE_ADDRESS_SANITIZER
    __lsan_unregister_root_region(memory, bytes);
    ASAN_UNPOISON_MEMORY_REGION(memory, mappedBytes);
#else
    (void)memory;
    (void)bytes;
    (void)mappedBytes;
#endif
}

void AdviseHugePages(void* memory, std::size_t bytes)
{
    // Fails harmlessly (EINVAL) where transparent huge pages are not built in.
    madvise(memory, bytes, MADV_HUGEPAGE);
}

std::size_t MappedBytes(std::size_t bytes)
{
    return (bytes + kGuardBytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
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

}

void* Allocate(std::size_t bytes)
{
    if (bytes < kHugePageBytes) {
        void* memory = std::calloc(bytes == 0 ? 1 : bytes, 1);
        if (memory == nullptr)
            throw std::bad_alloc();
        return memory;
    }
    if (bytes > static_cast<std::size_t>(-1) - 2 * kHugePageBytes - kGuardBytes)
        throw std::bad_alloc();
    const std::size_t mappedBytes = MappedBytes(bytes);
    void* memory = MapAligned(mappedBytes);
    AdviseHugePages(memory, mappedBytes);
    Track(memory, bytes, mappedBytes);
    return memory;
}

void Release(void* memory, std::size_t bytes) noexcept
{
    if (memory == nullptr)
        return;
    if (bytes < kHugePageBytes) {
        std::free(memory);
        return;
    }
    Untrack(memory, bytes, MappedBytes(bytes));
    munmap(memory, MappedBytes(bytes));
}

void* Grow(void* memory, std::size_t oldBytes, std::size_t newBytes)
{
    if (memory == nullptr)
        return Allocate(newBytes);
    if (oldBytes >= kHugePageBytes) {
        const std::size_t oldMapped = MappedBytes(oldBytes);
        if (newBytes > static_cast<std::size_t>(-1) - 2 * kHugePageBytes - kGuardBytes)
            throw std::bad_alloc();
        const std::size_t newMapped = MappedBytes(newBytes);
        if (newMapped == oldMapped) {
            Untrack(memory, oldBytes, oldMapped);
            Track(memory, newBytes, newMapped);
            return memory;
        }
        // The new mapping keeps the 2 MiB alignment; the old pages take the
        // place of its first part.
        void* grown = MapAligned(newMapped);
        AdviseHugePages(grown, newMapped);
        Untrack(memory, oldBytes, oldMapped);
        if (mremap(memory, oldMapped, oldMapped, MREMAP_MAYMOVE | MREMAP_FIXED, grown) == MAP_FAILED) {
            Track(memory, oldBytes, oldMapped);
            munmap(grown, newMapped);
            throw std::bad_alloc();
        }
        Track(grown, newBytes, newMapped);
        return grown;
    }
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
