/*
 * Checks the large-buffer allocator, both through LargeVector and through the raw large_buffer
 * Allocate, Grow and Release calls. The tests expect fresh and grown memory to read as zeros, and
 * buffers of at least one huge page to start on a huge-page boundary. Grow must keep the old bytes
 * and may move the memory only when the new size no longer fits the current mapping. Oversized
 * requests must throw. Under AddressSanitizer one test also checks that the byte past a buffer's
 * end is poisoned, and that heap memory reachable only through a mapped buffer is not reported as
 * a leak.
 */
#include "core/LargeBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// An empty vector counts as all zero, because all_of over an empty range is true.
bool AllZero(const LargeVector<unsigned char>& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; });
}

TEST(LargeBuffer, FreshMemoryIsZeroAndBigBuffersAreHugePageAligned)
{
    struct Case {
        std::size_t bytes;
        bool aligned;
    };
    // The threshold is exactly one huge page: kHugePageBytes - 1 stays below it and kHugePageBytes
    // reaches it. A false flag only skips the alignment check; it does not require unaligned
    // memory.
    const Case cases[] = {
        {0, false},
        {1, false},
        {large_buffer::kHugePageBytes - 1, false},
        {large_buffer::kHugePageBytes, true},
        {3 * large_buffer::kHugePageBytes + 17, true},
    };
    for (const Case& c : cases) {
        LargeVector<unsigned char> bytes(c.bytes);
        EXPECT_TRUE(AllZero(bytes)) << c.bytes;
        if (c.aligned) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes.data()) % large_buffer::kHugePageBytes, 0u)
                << c.bytes;
        }
        // Each buffer is dirtied before it is freed, so a later case that gets the same memory
        // back fails AllZero unless the allocator clears it again.
        std::fill(bytes.begin(), bytes.end(), 0xAB);
    }
}

TEST(LargeBuffer, GrowingKeepsTheValuesAndAddsZeros)
{
    LargeVector<std::uint16_t> values(1000);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::uint16_t>(i + 1);
    // The argument is an element count, so the vector grows from 2000 bytes to 2 * kHugePageBytes
    // bytes and crosses from small memory into huge-page memory.
    values.resize(large_buffer::kHugePageBytes);
    for (std::size_t i = 0; i < 1000; ++i)
        ASSERT_EQ(values[i], i + 1);
    EXPECT_TRUE(std::all_of(values.begin() + 1000, values.end(), [](std::uint16_t v) { return v == 0; }));

    // The copy must equal the original element for element, including the zeros added by the
    // resize.
    LargeVector<std::uint16_t> copy = values;
    EXPECT_EQ(copy, values);
}

TEST(LargeBuffer, GrowMovesTheBytesAndAddsZerosOnAlignedMemory)
{
    const std::size_t huge = large_buffer::kHugePageBytes;
    // Heap to huge pages, within one mapping's rounding (where the memory
    // stays), and to a larger mapping.
    const struct {
        std::size_t bytes;
        bool staysInPlace;
    } steps[] = {{1000, false}, {huge + 1, false}, {huge + 5000, true}, {5 * huge, false}};
    // The sizes move from heap memory (1000 bytes) to a mapping (huge + 1), then to a size the
    // test expects that mapping already covers (huge + 5000, so the pointer must not change), and
    // finally to 5 * huge, which needs a new mapping.
    auto* memory = static_cast<unsigned char*>(large_buffer::Allocate(steps[0].bytes));
    for (std::size_t i = 0; i < steps[0].bytes; ++i)
        memory[i] = static_cast<unsigned char>(i * 7 + 1);
    for (std::size_t step = 1; step < std::size(steps); ++step) {
        const std::size_t kept = steps[step - 1].bytes;
        const std::size_t bytes = steps[step].bytes;
        unsigned char* before = memory;
        memory = static_cast<unsigned char*>(large_buffer::Grow(memory, kept, bytes));
        EXPECT_EQ(memory == before, steps[step].staysInPlace) << bytes;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % huge, 0u) << bytes;
        for (std::size_t i = 0; i < kept; ++i)
            ASSERT_EQ(memory[i], i < steps[0].bytes ? static_cast<unsigned char>(i * 7 + 1) : 0xCD) << i;
        EXPECT_TRUE(std::all_of(memory + kept, memory + bytes, [](unsigned char b) { return b == 0; }));
        // Marking the new range lets the next step tell copied bytes apart from the zeros that
        // Grow adds.
        std::fill(memory + kept, memory + bytes, 0xCD);
    }
    // Release is given the size the memory last grew to, not the size it was first allocated with.
    large_buffer::Release(memory, steps[std::size(steps) - 1].bytes);
}

// The sanitized builds run on the same mappings: a byte past a buffer's end
// is poisoned, also when the buffer's size is a whole number of huge pages
// and after it grew in place or moved, and heap memory that only a mapped
// buffer points to is no leak.
TEST(LargeBuffer, TheAddressSanitizerSeesIntoTheMappings)
{
#if defined(__SANITIZE_ADDRESS__)
    const std::size_t huge = large_buffer::kHugePageBytes;
    // The sizes cover a buffer that is a whole number of huge pages, growth in place, and a move
    // to a larger mapping, in that order.
    const std::size_t sizes[] = {huge, huge + 5000, 5 * huge};
    auto* memory = static_cast<unsigned char*>(large_buffer::Allocate(sizes[0]));
    for (std::size_t step = 0; step < std::size(sizes); ++step) {
        if (step > 0)
            memory = static_cast<unsigned char*>(large_buffer::Grow(memory, sizes[step - 1], sizes[step]));
        EXPECT_EQ(__asan_region_is_poisoned(memory, sizes[step]), nullptr) << sizes[step];
        // The byte one past the end must be poisoned even when the size is an exact multiple of a
        // huge page.
        EXPECT_TRUE(__asan_address_is_poisoned(memory + sizes[step])) << sizes[step];
    }
    large_buffer::Release(memory, sizes[std::size(sizes) - 1]);

    // Each name is 40 characters, which common standard libraries store on the heap. Those heap
    // blocks are then pointed to only from the mapped buffer, so the leak check must scan the
    // mapping to find them.
    LargeVector<std::string> names(huge / sizeof(std::string));
    for (std::string& name : names)
        name.assign(40, 'n');
    // The recoverable leak check returns 0 when it finds no leaks, and it does not end the
    // process.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#else
    GTEST_SKIP() << "only builds with the AddressSanitizer tell it about the mappings";
#endif
}

TEST(LargeBuffer, AbsurdCountsAreRefused)
{
    LargeBufferAllocator<double> allocator;
    // SIZE_MAX / 4 doubles of 8 bytes each would need about twice SIZE_MAX bytes, so the byte
    // count overflows. The allocator must report bad_array_new_length instead of wrapping to a
    // small size.
    EXPECT_THROW(allocator.allocate(static_cast<std::size_t>(-1) / 4), std::bad_array_new_length);
    // A raw byte count close to SIZE_MAX must be refused with bad_alloc.
    EXPECT_THROW(large_buffer::Allocate(static_cast<std::size_t>(-1) - 100), std::bad_alloc);
}

}
