/*
 * Checks the zip reader against archives made by a fixture script. Most cases open each archive
 * twice, as a file stream and as a memory stream over the same bytes, and expect the same listing,
 * contents or error from both. ArchiveStreams holds the two streams. Extract and ExtractAll pull
 * entry contents through ZipReader::ExtractEntry, and the tests compare names, directory fields,
 * contents and the text of thrown errors. The cases cover an end record behind trailing bytes,
 * sizes kept only in the central directory for piped archives, damaged and Zip64 archives, and the
 * 65,535-entry limit of a classic directory.
 */
#include "core/FileStream.h"
#include "core/MemoryStreamRef.h"
#include "core/ZipReader.h"

#include "support/ThrownText.h"
#include "support/SharedFixtures.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The same archive as a file and as memory: the reader must answer alike
// over both.
struct ArchiveStreams
{
    // Members are initialised in declaration order, so bytes is filled before memory is built over
    // its buffer. Declaring memory above bytes would point it at an empty string.
    explicit ArchiveStreams(const fs::path& path)
        : bytes(ReadWholeFile(path)), file(path.c_str(), std::ios::in | std::ios::binary), memory(bytes.data(), bytes.size())
    {
    }
    // Both pointers point into this object, so it must outlive any loop over them.
    std::vector<IOStream*> All() { return {&file, &memory}; }

    // The whole archive, read once. The memory stream reads from this buffer, so it must stay
    // unchanged while that stream is used.
    std::string bytes;
    FileStream file;
    MemoryStreamRef memory;
};

// A buffer of exactly the entry's size, so an empty entry gets no memory.
std::string Extract(ZipReader& reader, const ZipEntry& entry)
{
    // ExtractEntry is handed only a pointer, so this buffer's length is taken from the size the
    // entry declares.
    std::vector<unsigned char> out(entry.uncompressedSize);
    reader.ExtractEntry(entry, out.data());
    return std::string(out.begin(), out.end());
}

// Opens a reader on the stream and maps each entry name to its contents. If an entry name appeared
// twice, only the last contents would be kept. An error from the constructor or from any
// extraction reaches the caller unchanged.
std::map<std::string, std::string> ExtractAll(IOStream* stream)
{
    ZipReader reader(stream);
    std::map<std::string, std::string> files;
    for (const ZipEntry& entry : reader.Entries())
        files[entry.name] = Extract(reader, entry);
    return files;
}

class ZipReaderTest : public ::testing::Test
{
protected:
    // A path inside the folder that SharedFixtureFolder gives for the script run with {out}. The
    // entry-count test asks for a second folder by also passing --many-entries.
    static fs::path Archive(const std::string& name) { return SharedFixtureFolder("make_zip_archives.py", {"{out}"}) / name; }

};


TEST_F(ZipReaderTest, ListsAndExtractsStoredAndDeflatedFilesOfPythonArchives)
{
    // Names in archive order. The last holds non-ASCII bytes and is compared byte for byte.
    const std::vector<std::string> listed = {"stored.txt", "folder/deflated.bin", "empty_deflated.txt", "Gr\xC3\xBC\xC3\x9F" "e.txt"};
    ArchiveStreams archive(Archive("python.zip"));
    for (IOStream* stream : archive.All()) {
        ZipReader reader(stream);
        std::vector<std::string> names;
        for (const ZipEntry& entry : reader.Entries())
            names.push_back(entry.name);
        EXPECT_EQ(names, listed) << "folders, empty stored files, bzip2 and lzma are left out";

        // A reference into Entries(). FindEntry below must return this very address, so lookups
        // hand out pointers into the same list that is listed.
        const ZipEntry& stored = reader.Entries()[0];
        EXPECT_EQ(stored.compressionMethod, 0);
        EXPECT_EQ(stored.uncompressedSize, 12u);
        // The directory's CRC field is exposed as it stands, here for a 12-byte stored entry.
        EXPECT_EQ(stored.crc, 0x91e23569u);
        // In the zip format, method 8 is deflate and method 0 above is stored. A compressed size
        // below the uncompressed one shows the data really is deflated.
        EXPECT_EQ(reader.Entries()[1].compressionMethod, 8);
        EXPECT_LT(reader.Entries()[1].compressedSize, reader.Entries()[1].uncompressedSize);

        for (const ZipEntry& entry : reader.Entries())
            EXPECT_EQ(Extract(reader, entry), ReadWholeFile(Archive("expected") / entry.name)) << entry.name;

        EXPECT_EQ(reader.FindEntry("stored.txt"), &stored);
        // Lookup is exact: a change of case, a missing extension, a folder prefix and a null name
        // all give null.
        EXPECT_EQ(reader.FindEntry("Stored.txt"), nullptr);
        EXPECT_EQ(reader.FindEntry("stored"), nullptr);
        EXPECT_EQ(reader.FindEntry("folder/"), nullptr);
        EXPECT_EQ(reader.FindEntry(nullptr), nullptr);
    }
}

TEST_F(ZipReaderTest, ReadsArchivesOfTheZipCommandAlsoFromAPipe)
{
    fs::path source = Archive("infozip-source");
    std::map<std::string, std::string> expected = {
        {"a.txt", ReadWholeFile(source / "a.txt")}, {"sub/volume.raw", ReadWholeFile(source / "sub/volume.raw")}};
    ArchiveStreams archive(Archive("infozip.zip"));
    for (IOStream* stream : archive.All())
        EXPECT_EQ(ExtractAll(stream), expected);

    // Sizes and CRCs of piped archives follow the data; the reader takes
    // them from the central directory.
    for (const char* name : {"piped_small.zip", "piped_large.zip"}) {
        ArchiveStreams piped(Archive(name));
        // Each piped archive holds one entry named "-", and its expected contents sit beside it
        // under the archive's name plus .expected.
        std::map<std::string, std::string> contents = {{"-", ReadWholeFile(Archive(name + std::string(".expected")))}};
        for (IOStream* stream : piped.All())
            EXPECT_EQ(ExtractAll(stream), contents) << name;
    }
}

TEST_F(ZipReaderTest, AcceptsAnArchiveOfFoldersAndEmptyFilesOnly)
{
    ArchiveStreams archive(Archive("folders_only.zip"));
    // Only the file stream is used here. Opening without an exception and listing nothing is the
    // whole expectation.
    ZipReader reader(&archive.file);
    EXPECT_TRUE(reader.Entries().empty());
}

TEST_F(ZipReaderTest, FindsTheEndRecordBehindTrailingBytes)
{
    std::string archive = ReadWholeFile(Archive("python.zip"));
    // Trailing lengths around 65,535 sit on both sides of the largest length a zip comment's
    // 16-bit field can give, and 200,000 lies far past it. The end record must be found in every
    // one of these files.
    for (std::size_t trailing : {1, 3, 65533, 65534, 65535, 65536, 65537, 200000}) {
        std::string bytes = archive + std::string(trailing, 'z');
        MemoryStreamRef stream(bytes.data(), bytes.size());
        ZipReader reader(&stream);
        // ASSERT, so a failed search ends this round before Entries()[0] is read.
        ASSERT_EQ(reader.Entries().size(), 4u) << trailing;
        EXPECT_EQ(Extract(reader, reader.Entries()[0]), "Stored text\n") << trailing;
    }
}

TEST_F(ZipReaderTest, DamagedArchivesGiveTheirErrors)
{
    struct Case {
        const char* file;
        const char* error;
    };
    // Each file must give the same message from both streams. An empty expected text stands for a
    // file that reads through without throwing.
    const Case cases[] = {
        {"truncated.zip", "Unrecognized zip stream format"},
        {"not_zip.bin", "Unrecognized zip stream format"},
        {"end_record_alone.zip", "Unrecognized zip stream format"},
        {"tiny.bin", "Unexpected end of I/O stream"},
        {"bad_directory_signature.zip", "Invalid zip stream"},
        {"count_one_more.zip", "Invalid zip stream"},
        {"count_beyond_directory.zip", "Invalid zip stream"},
        {"directory_beyond_file.zip", "Invalid zip stream"},
        {"size_beyond_file.zip", "Invalid zip stream"},
        {"local_header_beyond_file.zip", "Invalid zip stream"},
        {"huge_uncompressed_size.zip", "Invalid zip stream"},
        {"split.zip", "Split zip files not supported."},
        {"local_extra_beyond_file.zip", "Error while reading zip stream."},
        {"corrupt_deflate.zip", "Error while reading zip stream."},
        {"shorter_than_declared.zip", "Error while reading zip stream."},
        {"longer_than_declared.zip", "Error while reading zip stream."},
        {"bad_crc.zip", "CRC error while reading zip stream."},
        {"bad_crc_in_local_header.zip", "CRC error while reading zip stream."},
        // Not a part of the archive read as if it were all of it.
        {"zip64_directory_offset.zip", "Zip64 archives are not supported."},
        {"zip64_compressed_size.zip", "Zip64 archives are not supported."},
        {"zip64_uncompressed_size.zip", "Zip64 archives are not supported."},
        {"zip64_local_header_offset.zip", "Zip64 archives are not supported."},
        // A CRC of 0 in the directory defers to the local header; 0 in both
        // skips the check.
        {"crc_in_local_header.zip", ""},
        {"crc_zero.zip", ""},
        // Zip64 fields in local headers only are not in the reader's way.
        {"zip64_local_headers.zip", ""},
    };
    for (const Case& item : cases) {
        ArchiveStreams archive(Archive(item.file));
        for (IOStream* stream : archive.All())
            EXPECT_EQ(ThrownText<std::runtime_error>([&] { ExtractAll(stream); }), item.error) << item.file;
    }
    // A null stream is refused by the constructor itself, before anything is read.
    EXPECT_EQ(ThrownText<std::runtime_error>([] { ZipReader reader(nullptr); }), "Unexpected empty I/O stream");
}

// The count of a classic directory stops at 65,535: an archive of exactly
// that many files is read whole, one of more is refused.
TEST(ZipReaderEntryCountTest, ReadsTheLargestClassicDirectoryAndRefusesLarger)
{
    // A folder of its own, asked of the script with the extra --many-entries argument.
    const fs::path folder = SharedFixtureFolder("make_zip_archives.py", {"{out}", "--many-entries"});
    ArchiveStreams largest(folder / "classic_65535.zip");
    for (IOStream* stream : largest.All()) {
        ZipReader reader(stream);
        ASSERT_EQ(reader.Entries().size(), 65535u);
        // Entries keep directory order, so the last of 65,535 entries numbered from 0 is
        // 65534.txt.
        EXPECT_EQ(reader.Entries().back().name, "65534.txt");
        EXPECT_EQ(Extract(reader, reader.Entries().back()), "4");
    }
    ArchiveStreams larger(folder / "many_entries.zip");
    for (IOStream* stream : larger.All())
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { ZipReader reader(stream); }), "Zip64 archives are not supported.");
}

}
