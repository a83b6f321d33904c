/*
 * Exercises FileStream, a binary file wrapper in which reading, writing, seeking and skipping all
 * move one shared position. Every failure is a std::runtime_error that carries a fixed sentence.
 * The tests round-trip data through a non-ASCII path and mix reads with writes. They also trigger
 * failures on open, on an unopened stream, on bad lengths and offsets, and on a flush that fails
 * at Close, and they reopen a stream on a second file.
 */
#include "core/FileStream.h"

#include "support/ThrownText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace {

// Both modes include binary, so the byte counts and offsets below match what is on disk.
const std::ios::openmode kRead = std::ios::in | std::ios::binary;
const std::ios::openmode kWrite = std::ios::out | std::ios::binary;

TEST(FileStream, WritesAndReadsBackAtAnyPosition)
{
    TemporaryFolder folder;
    std::string path = (folder / "Grüße.bin").string();
    {
        FileStream writer(path.c_str(), kWrite);
        writer.Write("0123456789", 10);
        writer.WriteString("name");
        writer.Close();
    }
    // WriteString puts a one-byte length before the text, so 10 digits, 1 length byte and 4
    // letters give 15 bytes.
    EXPECT_EQ(ReadWholeFile(path), std::string("0123456789\x04name", 15));

    FileStream reader(path.c_str(), kRead);
    reader.Seek(3);
    EXPECT_EQ(reader.Size(), 15);
    // Size reports the length without disturbing the position set by Seek, so the next read still
    // starts at 3.
    EXPECT_EQ(reader.Tell(), 3) << "Size leaves the position";
    char bytes[4] = {};
    reader.Read(bytes, 4);
    EXPECT_EQ(std::string(bytes, 4), "3456");
    // Skip is relative: reading 4 bytes from 3 leaves the position at 7, and -2 moves it back to
    // 5.
    reader.Skip(-2);
    reader.Read(bytes, 2);
    EXPECT_EQ(std::string(bytes, 2), "56");
    // Reading 2 bytes from 5 leaves the position at 7, and skipping 3 from there lands on 10, the
    // length byte.
    reader.Skip(3);
    std::string name;
    reader.ReadString(&name);
    EXPECT_EQ(name, "name");
    // A zero-length read at the end of the file succeeds; only a request for a byte that is not
    // there throws.
    reader.Read(bytes, 0);
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { reader.Read(bytes, 1); }), "Error while reading file.");
}

TEST(FileStream, ReadingAndWritingShareOnePosition)
{
    TemporaryFolder folder;
    std::string path = folder.Write("shared.bin", "abcdef").string();
    FileStream stream(path.c_str(), std::ios::in | std::ios::out | std::ios::binary);
    char bytes[2] = {};
    stream.Read(bytes, 2);
    // The write lands at offset 2, right after the bytes just read, so it replaces cd with XY and
    // leaves the position at 4.
    stream.Write("XY", 2);
    EXPECT_EQ(stream.Tell(), 4);
    stream.Read(bytes, 2);
    EXPECT_EQ(std::string(bytes, 2), "ef");
    stream.Close();
    EXPECT_EQ(ReadWholeFile(path), "abXYef");
}

TEST(FileStream, FailuresCarryTheirSentences)
{
    TemporaryFolder folder;
    std::string missing = (folder / "missing.bin").string();
    // A missing file, a directory and a null path all give the same sentence, so callers cannot
    // tell them apart by message.
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { FileStream stream(missing.c_str(), kRead); }), "File could not be opened.");
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { FileStream stream(folder.Path().c_str(), kRead); }), "File could not be opened.");
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { FileStream stream(nullptr, kRead); }), "File could not be opened.");

    // A default-constructed stream has no file, and reads and writes on it throw their usual
    // sentences.
    FileStream unopened;
    char byte = 0;
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { unopened.Read(&byte, 1); }), "Error while reading file.");
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { unopened.Write(&byte, 1); }), "File could not be written.");

    std::string path = folder.Write("ten.bin", "0123456789").string();
    const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* what;
        std::function<void(FileStream&)> call;
        const char* error;
    };
    // Each case starts at position 5 of a ten-byte file. Skipping -6 would reach -1, and skipping
    // the largest int64 from 5 overflows, so both must fail as seeks instead of wrapping around.
    const Case cases[] = {
        {"negative read", [&](FileStream& s) { s.Read(&byte, -1); }, "Error while reading file."},
        {"negative write", [&](FileStream& s) { s.Write(&byte, -1); }, "File could not be written."},
        {"write to a read-only file", [&](FileStream& s) { s.Write(&byte, 1); }, "File could not be written."},
        {"seek before the start", [](FileStream& s) { s.Seek(-1); }, "File seek failed."},
        {"skip before the start", [](FileStream& s) { s.Skip(-6); }, "File seek failed."},
        {"skip that overflows", [&](FileStream& s) { s.Skip(largest); }, "File seek failed."},
    };
    for (const Case& item : cases) {
        FileStream stream(path.c_str(), kRead);
        stream.Seek(5);
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { item.call(stream); }), item.error) << item.what;
    }
}

TEST(FileStream, CloseReportsBytesThatCannotReachTheDisk)
{
    // On Linux /dev/full accepts the open, but any flush to it fails for lack of space, so the
    // buffered bytes only fail when Close writes them out.
    FileStream full("/dev/full", kWrite);
    full.Write("data", 4);
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { full.Close(); }), "File could not be written.");
    // A second Close after the failed one must not throw, so the failed Close leaves nothing
    // pending to report.
    full.Close();
}

TEST(FileStream, OpenReplacesTheOpenFile)
{
    TemporaryFolder folder;
    std::string first = folder.Write("first", "1").string();
    std::string second = folder.Write("second", "22").string();
    FileStream stream(first.c_str(), kRead);
    char byte = 0;
    // Asking for two bytes from a one-byte file fails, which shows the first file is the one open
    // before Open is called.
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { stream.Read(&byte, 2); }), "Error while reading file.");
    // Open on a stream that is already open switches files: a Size of 2 and the byte '2' confirm
    // the second file is read.
    stream.Open(second.c_str(), kRead);
    EXPECT_EQ(stream.Size(), 2);
    stream.Read(&byte, 1);
    EXPECT_EQ(byte, '2');
}

}
