/*
 * Tests unpacking atlas packages, which are zip archives from the fixture script, into a download
 * folder. It covers byte-for-byte output of stored and deflated entries, when cancel checks and
 * progress reports happen, refusal of entry names that leave the target folder, and the exact
 * error texts for damaged archives and failed writes. Each test works in a fresh temporary folder
 * owned by the fixture. Each test creates the target "Download/Demo Brain" itself before calling
 * UnpackAtlasPackage with the folder, the archive path and an optional progress object.
 */
#include "atlas/AtlasPackageUnpacker.h"

#include "AtlasPackages.h"
#include "RecordingProgress.h"
#include "core/UserCancelledOperationException.h"
#include "support/TemporaryFolder.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fs = std::filesystem;

namespace {

class AtlasPackageUnpackerTest : public testing::Test
{
protected:
    // Archive paths resolve inside the "archives" part of this process's own fixture copy.
    std::string Archive(const std::string& name) const { return (AtlasPackageFixtures("archives") / name).string(); }

    // Counts regular files only, at any depth, so empty folders do not count. Tests use it to show
    // that no extra file, or no file at all, was written.
    std::size_t FilesIn(const fs::path& folder) const
    {
        std::size_t count = 0;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    }

    TemporaryFolder scratch;
    // Declared after scratch, so it is built from a temporary folder that already exists. Each
    // test creates the path itself.
    fs::path folder = scratch / "Download" / "Demo Brain";
};

TEST_F(AtlasPackageUnpackerTest, WritesStoredAndDeflatedEntriesWithBackslashesAsFolders)
{
    fs::create_directories(folder);
    UnpackAtlasPackage(Archive("mixed.zip"), folder, nullptr);

    // Every regular file of the expected tree must match the unpacked file at the same relative
    // path. FilesIn then shows the unpacker wrote nothing beyond those five files.
    fs::path expected = AtlasPackageFixtures("archives") / "expected";
    std::size_t compared = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(expected)) {
        if (!entry.is_regular_file())
            continue;
        fs::path relative = fs::relative(entry.path(), expected);
        EXPECT_EQ(ReadWholeFile(folder / relative), ReadWholeFile(entry.path())) << relative;
        ++compared;
    }
    EXPECT_EQ(compared, 5u);
    EXPECT_EQ(FilesIn(folder), compared);
}

TEST_F(AtlasPackageUnpackerTest, ChecksProgressAtThe27thEntryAndEvery26thAfter)
{
    struct Case
    {
        const char* archive;
        int checks;
        std::vector<float> reports;
    };
    // twentysix.zip ends at its 26th entry, so no check and no report happen. thirty.zip reaches
    // the 27th entry once, and the next check would be at entry 53. Its one report is 26 of 30
    // entries as a percentage, halved: 26 / 30 * 100 * 0.5 ≈ 43.3, compared as exact floats.
    for (const Case& c : {Case{"twentysix.zip", 0, {}}, Case{"thirty.zip", 1, {26.0f / 30.0f * 100.0f * 0.5f}}}) {
        RecordingProgress progress;
        // The folder is emptied between cases so the second archive unpacks into a clean target.
        fs::remove_all(folder);
        fs::create_directories(folder);
        UnpackAtlasPackage(Archive(c.archive), folder, &progress);
        EXPECT_EQ(progress.cancelChecks, c.checks) << c.archive;
        EXPECT_EQ(progress.reports, c.reports) << c.archive;
    }
}

TEST_F(AtlasPackageUnpackerTest, CancelStopsAtTheNextCheck)
{
    RecordingProgress progress;
    // Cancelled before the call, so the first check throws without reporting. The test expects 27
    // files already written at that point.
    progress.Cancel();
    fs::create_directories(folder);
    EXPECT_THROW(UnpackAtlasPackage(Archive("thirty.zip"), folder, &progress), UserCancelledOperationException);
    EXPECT_EQ(progress.cancelChecks, 1);
    EXPECT_TRUE(progress.reports.empty());
    EXPECT_EQ(FilesIn(folder), 27u);
}

TEST_F(AtlasPackageUnpackerTest, NamesThatLeaveTheFolderAreRefusedBeforeAnythingIsWritten)
{
    struct Case
    {
        const char* archive;
        const char* name;
    };
    for (const Case& c : {Case{"parent.zip", "../x"}, Case{"absolute.zip", "/x"}, Case{"backslash.zip", "a\\..\\..\\x"}}) {
        // All of Download is removed, not just the target, so FilesIn over the whole scratch
        // folder catches a file written beside or above the target.
        fs::remove_all(scratch / "Download");
        fs::create_directories(folder);
        // The message quotes the entry name as stored, backslashes included.
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { UnpackAtlasPackage(Archive(c.archive), folder, nullptr); }),
                  std::string("Invalid file name in atlas package: ") + c.name);
        EXPECT_EQ(FilesIn(scratch.Path()), 0u) << c.archive;
        // An absolute name would land at the filesystem root, so the root is checked too.
        EXPECT_FALSE(fs::exists("/x"));
    }
}

TEST_F(AtlasPackageUnpackerTest, DamagedEntriesAndFailedWritesRaise)
{
    fs::create_directories(folder);
    // The target folder is reused across the three calls; each failure surfaces as a runtime_error
    // with the exact text below.
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { UnpackAtlasPackage(Archive("bad_crc.zip"), folder, nullptr); }),
              "CRC error while reading zip stream.");
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { UnpackAtlasPackage(Archive("missing.zip"), folder, nullptr); }),
              "File could not be opened.");

    // The package's largest file is 150,000 bytes.
    ScopedFileSizeLimit limit(100000);
    // The limit holds until the end of the test, so writing the 150,000-byte entry fails and
    // surfaces as a write failure.
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { UnpackAtlasPackage(Archive("mixed.zip"), folder, nullptr); }),
              "File could not be written.");
}

}
