/*
 * Tests how the folder lookups choose between the working directory, the executable's folder and
 * the XDG per-user folders. The fixture points XDG_DATA_HOME and XDG_CONFIG_HOME into a temporary
 * folder and makes that folder the working directory. It calls ResetProcessState on construction
 * and destruction, so cached lookups from one test cannot leak into the next.
 */
#include "core/Folders.h"

#include "support/ProcessState.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fs = std::filesystem;

namespace {

class FoldersTest : public testing::Test
{
protected:
    // Members are built in declaration order, so folder exists before workingDirectory reads its
    // path. They are destroyed in reverse, so the old directory is restored before the folder is
    // deleted.
    FoldersTest()
        : workingDirectory(folder.Path().string())
    {
        environment.Set("XDG_DATA_HOME", (folder / "data-home").string());
        environment.Set("XDG_CONFIG_HOME", (folder / "config-home").string());
        ResetProcessState();
    }
    ~FoldersTest() override { ResetProcessState(); }

    TemporaryFolder folder;
    ScopedEnvironment environment;
    ScopedWorkingDirectory workingDirectory;
};

fs::path ExecutableFolder()
{
    // On Linux /proc/self/exe links to the running test binary, so its parent is where the
    // program-data fallback points.
    return fs::read_symlink("/proc/self/exe").parent_path();
}

TEST_F(FoldersTest, ProgramDataPrefersTheWorkingDirectory)
{
    EXPECT_EQ(GetProgramDataDirectory(), (ExecutableFolder() / "Data").string() + "/");
    // The first call cached the executable-folder answer; clearing the cache lets the new Data
    // folder be found.
    ResetFolderCaches();
    fs::create_directory(folder / "Data");
    EXPECT_EQ(GetProgramDataDirectory(), (folder / "Data").string() + "/");
    // Cached once found.
    fs::remove(folder / "Data");
    EXPECT_EQ(GetProgramDataDirectory(), (folder / "Data").string() + "/");
}

TEST_F(FoldersTest, AtlasesFolderFallsBackToThePerUserDataFolder)
{
    // A plain file stands where the per-user folder belongs, so the lookup must replace it with a
    // directory to succeed.
    folder.Write("data-home/Orvex", "a file standing where the folder belongs");
    EXPECT_EQ(GetAtlasesDirectory(), (folder / "data-home/Orvex/Corvane 2").string());
    EXPECT_TRUE(fs::is_directory(folder / "data-home/Orvex/Corvane 2"));
}

TEST_F(FoldersTest, AtlasesFolderInTheWorkingDirectoryWins)
{
    fs::create_directory(folder / "Atlases");
    EXPECT_EQ(GetAtlasesDirectory(), (folder / "Atlases").string());
    // Atlases in the working directory wins, so the per-user folder is never created.
    EXPECT_FALSE(fs::exists(folder / "data-home/Orvex"));
}

TEST_F(FoldersTest, AtlasesFolderFailsWithoutAnyDataFolder)
{
    // A relative XDG_DATA_HOME is ignored and HOME points at a file, so no data folder can be
    // made.
    environment.Set("XDG_DATA_HOME", "relative/is/ignored");
    environment.Set("HOME", (folder / "home-file").string());
    folder.Write("home-file", "not a folder");
    EXPECT_THROW(
        {
            try {
                GetAtlasesDirectory();
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "Error setting up atlases directory.");
                // Rethrowing after the message check lets EXPECT_THROW still see the exception
                // type.
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(FoldersTest, UserDataIsTheRoamingFolderAndIsNotCreated)
{
    EXPECT_EQ(GetUserDataDirectory(), (folder / "config-home/Orvex/Corvane 2").string());
    // Only the path is computed; nothing is created on disk.
    EXPECT_FALSE(fs::exists(folder / "config-home/Orvex"));
}

TEST_F(FoldersTest, EnsureDirectoryCreatesParentsAndReplacesAFile)
{
    EnsureDirectory(folder / "a/b/c");
    EXPECT_TRUE(fs::is_directory(folder / "a/b/c"));
    // Calling it again on an existing directory must not fail.
    EnsureDirectory(folder / "a/b/c");
    folder.Write("a/file", "x");
    EnsureDirectory(folder / "a/file");
    EXPECT_TRUE(fs::is_directory(folder / "a/file"));
}

}
