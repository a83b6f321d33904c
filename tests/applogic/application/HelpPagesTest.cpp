/*
 * Checks that each help entry point shows one error box with its own fallback text when its page
 * cannot be opened. The failure can come at once from a refusing launcher or later through a
 * failure callback the launcher stored. The fixture routes message boxes to a scripted recorder
 * and resets process state after each test. kPages pairs each opener with the exact text its box
 * must show, and both tests loop over that table.
 */
#include "app/application/HelpPages.h"
#include "platform/MessageBoxes.h"
#include "platform/UrlLauncher.h"

#include "support/ProcessState.h"
#include "support/RecordingDesktop.h"
#include "support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class HelpPagesTest : public ::testing::Test
{
protected:
    void SetUp() override { SetMessageBoxes(boxes); }
    void TearDown() override { ResetProcessState(); }

    // The whole expected box list for one report: a single error box carrying the given text.
    std::vector<ScriptedMessageBoxes::Shown> Once(const std::string& text)
    {
        return {{ScriptedMessageBoxes::Shown::Kind::Error, text}};
    }

    std::shared_ptr<ScriptedMessageBoxes> boxes = std::make_shared<ScriptedMessageBoxes>();
};

// A plain function pointer, so the three openers can sit in one constant table with their texts.
struct Page
{
    void (*open)();
    const char* told;
};

const Page kPages[] = {
    {OpenAtlasWebSite, "The Corvane atlas web site cannot be opened from Corvane. Please open a web browser at "
                       "https://atlas.corvane.example/"},
    {OpenOnlineHelp, "The Corvane online help cannot be opened from Corvane. Please open a web browser at "
                     "https://atlas.corvane.example/help"},
    {OpenReleaseNotes, "The release notes could not be opened. Please check the directory where this application "
                       "is installed for the Readme file"},
};

TEST_F(HelpPagesTest, APageThatNothingOpensSaysSoInOneBox)
{
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.told);
        boxes->shown.clear();
        // A fresh refusing launcher per page, so no state from an earlier page's launcher carries
        // over.
        SetUrlLauncher(std::make_shared<RefusingUrlLauncher>());
        page.open();
        EXPECT_EQ(boxes->shown, Once(page.told));
    }
}

// The desktop's opener may give up long after the command returned.
TEST_F(HelpPagesTest, AnOpenerThatGivesUpLaterIsReportedThen)
{
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.told);
        boxes->shown.clear();
        auto launcher = std::make_shared<RecordingUrlLauncher>();
        SetUrlLauncher(launcher);
        page.open();
        // While the open is pending nothing is shown; the box appears only when the stored failure
        // callback is invoked below.
        EXPECT_TRUE(boxes->shown.empty());
        // ASSERT rather than EXPECT, so failures[0] is never read from an empty vector.
        ASSERT_EQ(launcher->failures.size(), 1u);
        launcher->failures[0]();
        EXPECT_EQ(boxes->shown, Once(page.told));
    }
}

}
