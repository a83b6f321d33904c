#include "core/GrowingBuffer.h"

#include "core/LargeBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Pattern(std::size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + seed) >> 3);
    return bytes;
}

void Append(GrowingBuffer& buffer, const std::string& bytes)
{
    buffer.Append(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string Contents(const GrowingBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Size());
}

// Pieces that cross from heap memory to huge-page memory and grow that
// several times, with reservations short of and beyond what arrives and
// prefaulted room in between: every byte stays where it was put.
TEST(GrowingBuffer, KeepsEveryByteAcrossGrowthReservationsAndPrefaults)
{
    const std::size_t mib = std::size_t{1} << 20;
    GrowingBuffer buffer;
    std::string expected;
    auto add = [&](std::size_t size) {
        std::string piece = Pattern(size, static_cast<unsigned>(expected.size()));
        Append(buffer, piece);
        expected += piece;
        ASSERT_EQ(buffer.Size(), expected.size());
        ASSERT_GE(buffer.Capacity(), buffer.Size());
    };
    add(1);
    add(0);
    add(4096);
    buffer.Reserve(3 * mib);
    EXPECT_EQ(buffer.Capacity(), 3 * mib);
    buffer.Prefault(8 * mib);
    add(65537);
    buffer.Reserve(10);
    EXPECT_EQ(buffer.Capacity(), 3 * mib);
    add(3 * mib);
    buffer.Prefault(mib + 5);
    for (int i = 0; i < 1500; ++i)
        add(4096 + i % 3);
    add(large_buffer::kHugePageBytes * 3 + 7);
    EXPECT_TRUE(Contents(buffer) == expected);
}

// A body of unknown length grows by doubling, so a large one moves a few
// times rather than once per piece.
TEST(GrowingBuffer, RoomDoublesWhenItRunsOut)
{
    GrowingBuffer buffer;
    const std::string piece = Pattern(4096, 7);
    int growths = 0;
    for (std::size_t capacity = 0; buffer.Size() < (std::size_t{16} << 20);) {
        Append(buffer, piece);
        if (buffer.Capacity() != capacity) {
            ++growths;
            capacity = buffer.Capacity();
        }
    }
    EXPECT_LE(growths, 10);
    EXPECT_LT(buffer.Capacity(), 2 * buffer.Size() + 64 * 1024);
    EXPECT_EQ(std::memcmp(buffer.Data() + buffer.Size() - 4096, piece.data(), 4096), 0);
}

}
