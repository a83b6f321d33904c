#include "core/LargeBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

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
        std::fill(bytes.begin(), bytes.end(), 0xAB);
    }
}

TEST(LargeBuffer, GrowingKeepsTheValuesAndAddsZeros)
{
    LargeVector<std::uint16_t> values(1000);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::uint16_t>(i + 1);
    values.resize(large_buffer::kHugePageBytes);
    for (std::size_t i = 0; i < 1000; ++i)
        ASSERT_EQ(values[i], i + 1);
    EXPECT_TRUE(std::all_of(values.begin() + 1000, values.end(), [](std::uint16_t v) { return v == 0; }));

    LargeVector<std::uint16_t> copy = values;
    EXPECT_EQ(copy, values);
}

TEST(LargeBuffer, GrowMovesTheBytesAndAddsZerosOnAlignedMemory)
{
    const std::size_t huge = large_buffer::kHugePageBytes;
    // Heap to huge pages, within one mapping's rounding, and to a larger mapping.
    const std::size_t sizes[] = {1000, huge + 1, huge + 5000, 5 * huge};
    auto* memory = static_cast<unsigned char*>(large_buffer::Allocate(sizes[0]));
    for (std::size_t i = 0; i < sizes[0]; ++i)
        memory[i] = static_cast<unsigned char>(i * 7 + 1);
    for (std::size_t step = 1; step < std::size(sizes); ++step) {
        const std::size_t kept = sizes[step - 1];
        memory = static_cast<unsigned char*>(large_buffer::Grow(memory, kept, sizes[step]));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % huge, 0u) << sizes[step];
        for (std::size_t i = 0; i < kept; ++i)
            ASSERT_EQ(memory[i], i < sizes[0] ? static_cast<unsigned char>(i * 7 + 1) : 0xCD) << i;
        EXPECT_TRUE(std::all_of(memory + kept, memory + sizes[step], [](unsigned char b) { return b == 0; }));
        std::fill(memory + kept, memory + sizes[step], 0xCD);
    }
    large_buffer::Release(memory, sizes[std::size(sizes) - 1]);
}

TEST(LargeBuffer, AbsurdCountsAreRefused)
{
    LargeBufferAllocator<double> allocator;
    EXPECT_THROW(allocator.allocate(static_cast<std::size_t>(-1) / 4), std::bad_array_new_length);
    EXPECT_THROW(large_buffer::Allocate(static_cast<std::size_t>(-1) - 100), std::bad_alloc);
}

}
