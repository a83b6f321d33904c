/*
 * Checks how OpenUrlInBrowser hands addresses to the installed launcher, and what the user is told
 * when nothing opens them. Test launchers and message boxes are installed through process-wide
 * setters. ResetProcessState runs before the expectations, so a failing check never leaves them
 * installed for later tests.
 */
#include "core/Browser.h"

#include "platform/UrlLauncher.h"
#include "support/ProcessState.h"
#include "support/RecordingDesktop.h"
#include "support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(OpenUrlInBrowser, HandsTheCanonicalUrlToTheLauncher)
{
    auto launcher = std::make_shared<RecordingUrlLauncher>();
    SetUrlLauncher(launcher);
    // The space is sent as %20. The empty and null addresses that follow must reach no launcher.
    OpenUrlInBrowser("http://example.org/search?q=gene name");
    OpenUrlInBrowser("");
    OpenUrlInBrowser(nullptr);
    ResetProcessState();
    EXPECT_EQ(launcher->opened, std::vector<std::string>{"http://example.org/search?q=gene%20name"});
}

// Whether the opener gives up at once or long after the call returned, the
// user reads the address once, and only then.
TEST(OpenUrlInBrowser, AnAddressThatNothingOpensIsGivenToTheUser)
{
    const std::string told =
        "The page cannot be opened from Corvane. Please open a web browser at http://example.org/gene%20page";
    auto boxes = std::make_shared<ScriptedMessageBoxes>();
    SetMessageBoxes(boxes);
    SetUrlLauncher(std::make_shared<RefusingUrlLauncher>());
    OpenUrlInBrowser("http://example.org/gene page");
    const std::vector<ScriptedMessageBoxes::Shown> atOnce = boxes->shown;

    boxes->shown.clear();
    // The recording launcher keeps each failure callback. Calling it after OpenUrlInBrowser
    // returned is the opener giving up late, and that alone must show the message.
    auto late = std::make_shared<RecordingUrlLauncher>();
    SetUrlLauncher(late);
    OpenUrlInBrowser("http://example.org/gene page");
    const bool silentWhileOpening = boxes->shown.empty();
    ASSERT_EQ(late->failures.size(), 1u);
    late->failures[0]();
    const std::vector<ScriptedMessageBoxes::Shown> later = boxes->shown;
    ResetProcessState();

    const std::vector<ScriptedMessageBoxes::Shown> once{{ScriptedMessageBoxes::Shown::Kind::Error, told}};
    EXPECT_EQ(atOnce, once);
    EXPECT_TRUE(silentWhileOpening);
    EXPECT_EQ(later, once);
}

}
