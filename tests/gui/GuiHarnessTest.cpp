#include "GuiTest.h"

#include <gtest/gtest-spi.h>

#include <wx/debug.h>

#include <chrono>

namespace {

TEST_F(GuiTest, AFrameIsMappedOnThePrivateServerWithItsClientSize)
{
    wxFrame* frame = MakeShownFrame(wxSize(200, 150));
    EXPECT_TRUE(frame->IsShownOnScreen());
    EXPECT_EQ(frame->GetClientSize(), wxSize(200, 150));
}

// A settle that runs out fails the test, at the line that asked for it.
TEST_F(GuiTest, ASettleThatRunsOutFailsTheTestAtItsCaller)
{
    wxFrame* frame = MakeShownFrame();
    // An idle handler that always wants more keeps the loop from settling.
    frame->Bind(wxEVT_IDLE, [](wxIdleEvent& event) { event.RequestMore(); });
    testing::TestPartResultArray failures;
    int line = 0;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        line = __LINE__ + 1;
        Settle(std::chrono::milliseconds(200));
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
    EXPECT_STREQ(failures.GetTestPartResult(0).file_name(), __FILE__);
    EXPECT_EQ(failures.GetTestPartResult(0).line_number(), line);
}

TEST_F(GuiTest, AWxAssertionFailsTheTestInsteadOfOpeningADialog)
{
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("deliberate"), "deliberate");
}

}
