/*
 * Tests the owning MemoryStream and the read-only MemoryStreamRef, first through their shared
 * IOStream interface and then each under its own rules. Reads, seeks and skips that would leave
 * the buffer must throw a runtime_error with fixed wording and leave the cursor where it was.
 * MemoryStream writes into a fixed-size buffer that only Resize changes, and MemoryStreamRef
 * refuses every write. Each failure is compared by the text that ThrownText returns for it.
 */
#include "core/MemoryStream.h"
#include "core/MemoryStreamRef.h"

#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kEndWhileReading = "Unexpected end of stream while reading.";
const std::string kPastEnd = "Cannot seek past end of stream.";

// Both memory streams read and move alike; each case runs on both.
std::vector<std::unique_ptr<IOStream>> StreamsOverTenBytes(std::vector<unsigned char>& bytes)
{
    // The caller owns the vector, so the bytes that MemoryStreamRef borrows stay alive as long as
    // the streams do.
    bytes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto owned = std::make_unique<MemoryStream>(10);
    owned->Write(bytes.data(), 10);
    // The Write left the cursor at 10, so the owned stream is rewound so that both streams start
    // at byte 0.
    owned->Seek(0);
    std::vector<std::unique_ptr<IOStream>> streams;
    streams.push_back(std::move(owned));
    streams.push_back(std::make_unique<MemoryStreamRef>(bytes.data(), 10));
    return streams;
}

TEST(MemoryStreams, ReadSeekAndSkipStayInsideTheBuffer)
{
    std::vector<unsigned char> bytes;
    for (auto& stream : StreamsOverTenBytes(bytes)) {
        unsigned char read[4] = {};
        stream->Seek(6);
        stream->Read(read, 4);
        EXPECT_EQ(read[0], 6);
        EXPECT_EQ(read[3], 9);
        EXPECT_EQ(stream->Tell(), 10);
        EXPECT_EQ(stream->Size(), 10);

        // Seeking to exactly the size is allowed; only reading from there fails.
        stream->Seek(10);
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { stream->Read(read, 1); }), kEndWhileReading);
        EXPECT_EQ(stream->Tell(), 10) << "a failed read leaves the cursor";
        // A zero-byte read at the end must succeed.
        stream->Read(read, 0);

        stream->Skip(-4);
        EXPECT_EQ(stream->Tell(), 6);
        // From position 6, a skip of -7 would reach -1 and a skip of 5 would reach 11, so both
        // fall outside 0..10.
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { stream->Skip(-7); }), kPastEnd);
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { stream->Skip(5); }), kPastEnd);
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { stream->Seek(11); }), kPastEnd);
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { stream->Seek(-1); }), kPastEnd);
        EXPECT_EQ(stream->Tell(), 6);
    }
}

TEST(MemoryStreams, HugeAndNegativeCountsAreRefusedWithoutWrapping)
{
    const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    const std::int64_t smallest = std::numeric_limits<std::int64_t>::min();
    std::vector<unsigned char> bytes;
    for (auto& stream : StreamsOverTenBytes(bytes)) {
        unsigned char read[4] = {};
        stream->Seek(2);
        // A count of -1 must be refused rather than treated as a huge unsigned value or as zero.
        // Adding the largest count to position 2 would overflow.
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { stream->Read(read, -1); }), kEndWhileReading);
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { stream->Read(read, largest); }), kEndWhileReading);
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { stream->Skip(largest); }), kPastEnd);
        // Negating or adding the smallest int64 would overflow, so the skip must be refused
        // without arithmetic wrapping into range.
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { stream->Skip(smallest); }), kPastEnd);
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { stream->Seek(largest); }), kPastEnd);
        EXPECT_EQ(stream->Tell(), 2);
    }
}

TEST(MemoryStream, WritesNeverGrowTheBuffer)
{
    MemoryStream stream(4);
    const unsigned char data[] = {1, 2, 3, 4, 5};
    // After 3 of the 4 bytes, 2 more would need 5. The content check below shows the refused write
    // stores none of its bytes and that the buffer starts zeroed.
    stream.Write(data, 3);
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { stream.Write(data, 2); }), "Unexpected end of stream while writing.");
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { stream.Write(data, -1); }), "Unexpected end of stream while writing.");
    EXPECT_EQ(stream.Tell(), 3);
    EXPECT_EQ(std::vector<unsigned char>(stream.Data(), stream.Data() + 4), (std::vector<unsigned char>{1, 2, 3, 0}));
    EXPECT_EQ(stream.CurrentData(), stream.Data() + 3);

    MemoryStream empty(0);
    empty.Write(data, 0);
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { empty.Write(data, 1); }), "Unexpected end of stream while writing.");
    EXPECT_EQ(empty.DataSize(), 0);

    // A negative size is refused when the stream is built.
    EXPECT_EQ(ThrownText<std::runtime_error>([] { MemoryStream negative(-1); }), "Invalid memory stream size.");
}

TEST(MemoryStream, ResizeKeepsTheCursorInsideAndZeroFills)
{
    MemoryStream stream(8);
    const unsigned char data[] = {9, 9, 9, 9, 9, 9};
    stream.Write(data, 6);

    // Shrinking to 4 with the cursor at 6 pulls the cursor back to the new end. Resize returns the
    // pointer at the cursor.
    unsigned char* cursor = stream.Resize(4);
    EXPECT_EQ(stream.Tell(), 4);
    EXPECT_EQ(cursor, stream.Data() + 4);

    stream.Seek(2);
    // Growing keeps the cursor at 2. The kept bytes stay 9, and bytes 4 to 6 come back as zeros
    // even though they held 9s before the shrink.
    cursor = stream.Resize(7);
    EXPECT_EQ(stream.Tell(), 2);
    EXPECT_EQ(cursor, stream.Data() + 2);
    EXPECT_EQ(std::vector<unsigned char>(stream.Data(), stream.Data() + 7), (std::vector<unsigned char>{9, 9, 9, 9, 0, 0, 0}));
    EXPECT_EQ(stream.Size(), 7);
}

TEST(MemoryStreamRef, IsReadOnlyAndChecksItsBlock)
{
    const char text[] = "abc";
    MemoryStreamRef stream(text, 3);
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { stream.Write("x", 1); }), "Cannot write into read-only memory buffer.");
    // Even a zero-byte write is refused, and the cursor stays at 0.
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { stream.Write("x", 0); }), "Cannot write into read-only memory buffer.");
    EXPECT_EQ(stream.Tell(), 0);

    EXPECT_EQ(ThrownText<std::runtime_error>([] { MemoryStreamRef negative("abc", -1); }), "Invalid memory stream size.");
    // A null block with a nonzero size is refused, but null with size 0 is accepted as an empty
    // stream.
    EXPECT_EQ(ThrownText<std::runtime_error>([] { MemoryStreamRef missing(nullptr, 3); }), "Invalid memory stream size.");
    MemoryStreamRef nothing(nullptr, 0);
    EXPECT_EQ(nothing.Size(), 0);
}

}
