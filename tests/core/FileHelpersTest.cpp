/*
 * Checks the free file helpers against a real temporary folder. FileExists, OpenCFile,
 * OpenFileStream and RemoveFile must treat a directory like a file that is not there. Paths with
 * non-ASCII names must open. RenameFile must replace an existing target and must also move a file
 * between file systems.
 */
#include "core/FileHelpers.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace fs = std::filesystem;

TEST(FileHelpers, DirectoriesAreNotFiles)
{
    TemporaryFolder folder;
    fs::path file = folder.Write("a.txt", "x");
    EXPECT_TRUE(FileExists(file.c_str()));
    EXPECT_FALSE(FileExists(folder.Path().c_str()));
    EXPECT_FALSE(FileExists((folder / "missing").c_str()));
    // A null path is answered false, so callers can pass a pointer they have not checked.
    EXPECT_FALSE(FileExists(nullptr));

    EXPECT_EQ(OpenCFile(folder.Path().c_str(), "r"), nullptr);
    std::fstream stream;
    OpenFileStream(stream, folder.Path().c_str(), std::ios::in);
    EXPECT_TRUE(stream.fail());
    // The check on the next line proves the folder is still there, so RemoveFile must not delete a
    // directory, recursively or otherwise.
    EXPECT_FALSE(RemoveFile(folder.Path().c_str()));
    EXPECT_TRUE(fs::is_directory(folder.Path()));
}

TEST(FileHelpers, OpenedStreamsReadAndWriteNonAsciiPaths)
{
    TemporaryFolder folder;
    fs::path path = folder / "Grüße ünd Ω.txt";
    FILE* file = OpenCFile(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fputs("hello", file);
    fclose(file);

    std::fstream stream;
    OpenFileStream(stream, path.c_str(), std::ios::in | std::ios::binary);
    std::string text;
    stream >> text;
    EXPECT_EQ(text, "hello");

    std::fstream missing;
    missing.exceptions(std::ios::failbit);
    // With failbit armed, the failed open must show up as std::ios::failure, so OpenFileStream
    // reports through the stream's own state.
    EXPECT_THROW(OpenFileStream(missing, (folder / "no/such.txt").c_str(), std::ios::in), std::ios::failure);
}

TEST(FileHelpers, RenameReplacesTheTargetAndRemoveDeletes)
{
    TemporaryFolder folder;
    fs::path from = folder.Write("from", "new");
    // Write creates the sub folder, so the rename target already exists with older content and
    // must be overwritten.
    fs::path to = folder.Write("sub/to", "old");
    EXPECT_TRUE(RenameFile(from.c_str(), to.c_str()));
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(ReadWholeFile(to), "new");
    // The source is gone after the first rename, so a second rename must report false.
    EXPECT_FALSE(RenameFile(from.c_str(), to.c_str()));

    EXPECT_TRUE(RemoveFile(to.c_str()));
    EXPECT_FALSE(RemoveFile(to.c_str()));
}

TEST(FileHelpers, RenameCopiesAcrossFileSystems)
{
    // /dev/shm is a separate tmpfs on Linux; the move from there is a copy.
    if (!fs::is_directory("/dev/shm"))
        GTEST_SKIP() << "no second file system to move from";
    TemporaryFolder folder;
    // The process id keeps this name apart from other runs that share /dev/shm.
    fs::path from = fs::path("/dev/shm") / ("corvane-rename-" + std::to_string(getpid()));
    {
        std::ofstream(from) << "across";
    }
    fs::path to = folder / "to";
    EXPECT_TRUE(RenameFile(from.c_str(), to.c_str()));
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(ReadWholeFile(to), "across");
    // Only matters if the rename left the source behind; removing a missing path just returns
    // false.
    fs::remove(from);
}
