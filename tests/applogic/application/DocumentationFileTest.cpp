/*
 * Checks where OpenDocumentationFile looks for a relative documentation path and how it reports
 * failure. The fixture installs a recording launcher as the process-wide URL launcher and moves
 * the working directory into a fresh temporary folder. That way, a file a case writes under the
 * current folder can be told apart from the copy beside the test program. Each case then compares
 * the exact list of paths the launcher was asked to open.
 */
#include "app/application/DocumentationFile.h"
#include "platform/SystemFolders.h"
#include "platform/UrlLauncher.h"

#include "support/RecordingDesktop.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class DocumentationFileTest : public ::testing::Test
{
protected:
    // Every test sees this fixture's recorder, and TearDown sets nullptr so no later test is left
    // calling into it.
    void SetUp() override { SetUrlLauncher(launcher); }
    void TearDown() override { SetUrlLauncher(nullptr); }

    // Declared before inCurrent: members are built in declaration order and destroyed in reverse,
    // so the folder exists before the working directory moves into it and outlives that move.
    TemporaryFolder current;
    ScopedWorkingDirectory inCurrent{current.Path().string()};
    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
};

// The build puts the release notes beside every test program, as beside the
// program itself.
TEST_F(DocumentationFileTest, TheReleaseNotesInTheCurrentFolderComeBeforeTheProgramsOwn)
{
    const fs::path programFolder = ExecutableFile()->parent_path();
    ASSERT_TRUE(fs::is_regular_file(programFolder / "Documentation" / "Readme.txt"));
    // Nothing means no Documentation folder here; Folder puts a directory at the file's own path,
    // which the expected result shows is passed over like no file at all; File is a real file,
    // which wins over the program's copy.
    enum class Here { Nothing, File, Folder };
    struct Case
    {
        Here here;
        fs::path opened;
    };
    const Case cases[] = {
        {Here::Nothing, programFolder / "Documentation" / "Readme.txt"},
        {Here::Folder, programFolder / "Documentation" / "Readme.txt"},
        {Here::File, current.Path() / "Documentation" / "Readme.txt"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.here));
        // Removed first, so each case starts only from the state it arranges, not from what the
        // previous case left.
        fs::remove_all(current.Path() / "Documentation");
        if (each.here == Here::Folder)
            fs::create_directories(current.Path() / "Documentation" / "Readme.txt");
        if (each.here == Here::File) {
            fs::create_directories(current.Path() / "Documentation");
            std::ofstream(current.Path() / "Documentation" / "Readme.txt") << "notes\n";
        }
        launcher->opened.clear();
        // The failure callback is empty because none of these cases expects a report.
        OpenDocumentationFile("Documentation/Readme.txt", [] {});
        EXPECT_EQ(launcher->opened, std::vector<std::string>{each.opened.string()});
    }
}

// Two ways of failing: a path found in neither place throws runtime_error and opens nothing, while
// a launcher that refuses an existing file does not throw. Across both calls the callback runs
// exactly once.
TEST_F(DocumentationFileTest, AFileFoundNowhereThrowsAndOneNotOpenedIsReported)
{
    int failures = 0;
    EXPECT_THROW(OpenDocumentationFile("Documentation/Missing.txt", [&] { ++failures; }), std::runtime_error);
    EXPECT_TRUE(launcher->opened.empty());
    // Replaces the fixture's recorder for the second call only; TearDown still clears it
    // afterwards.
    SetUrlLauncher(std::make_shared<RefusingUrlLauncher>());
    OpenDocumentationFile("Documentation/Readme.txt", [&] { ++failures; });
    EXPECT_EQ(failures, 1);
}

}
