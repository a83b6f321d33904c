/*
 * Checks MemoryStream's length-prefixed strings, which are one length byte followed by the raw
 * bytes. Lengths 0 to 255 round-trip. A longer string, or a stream without room, throws before any
 * byte is written. A read that runs past the end leaves the target string unchanged.
 */
#include "core/MemoryStream.h"

#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Bytes(MemoryStream& stream)
{
    // Tell marks the end of what was written, so the bytes up to it are exactly the encoded form.
    return std::string(reinterpret_cast<const char*>(stream.Data()), static_cast<std::size_t>(stream.Tell()));
}

TEST(IOStreamStrings, LengthByteThenTheBytes)
{
    struct Case {
        std::string text;
        std::size_t written;
    };
    // The cases are the empty string, an eight-byte string that holds a zero byte, and 255, the
    // longest length one byte can hold.
    const Case cases[] = {{"", 1}, {std::string("Gr\xC3\xBC\xC3\x9F" "e\0x", 8), 9}, {std::string(255, 'a'), 256}};
    for (const Case& item : cases) {
        MemoryStream stream(300);
        stream.WriteString(item.text);
        std::string bytes = Bytes(stream);
        ASSERT_EQ(bytes.size(), item.written);
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), item.text.size());
        EXPECT_EQ(bytes.substr(1), item.text);

        stream.Seek(0);
        std::string read = "previous";
        stream.ReadString(&read);
        EXPECT_EQ(read, item.text) << "a zero length empties the target";
        EXPECT_EQ(stream.Tell(), static_cast<std::int64_t>(item.written));
    }
}

TEST(IOStreamStrings, TooLongOrNoRoomWritesNothing)
{
    MemoryStream stream(300);
    std::string tooLong(256, 'z');
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { stream.WriteString(tooLong); }),
              "Could not write string to stream. The string was too long: " + tooLong);
    EXPECT_EQ(stream.Tell(), 0);

    MemoryStream small(4);
    // "four" needs five bytes with its length, one more than the stream's 4, and the first byte
    // staying zero shows not even the length was written.
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { small.WriteString("four"); }), "Unexpected end of stream while writing.");
    EXPECT_EQ(small.Tell(), 0);
    EXPECT_EQ(small.Data()[0], 0);
}

TEST(IOStreamStrings, ReadingPastTheEndPropagates)
{
    MemoryStream stream(3);
    const unsigned char truncated[] = {5, 'a', 'b'};
    stream.Write(truncated, 3);
    stream.Seek(0);
    std::string text = "kept";
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { stream.ReadString(&text); }), "Unexpected end of stream while reading.");
    // The length byte promises 5 bytes but only 2 follow; the read throws and the target keeps
    // "kept".
    EXPECT_EQ(text, "kept");
}

}
