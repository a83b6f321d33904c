#include "GuiTest.h"

#include <gtest/gtest-spi.h>

#include <wx/debug.h>

namespace {

TEST_F(GuiTest, AFrameIsMappedOnThePrivateServerWithItsClientSize)
{
    wxFrame* frame = MakeShownFrame(wxSize(200, 150));
    EXPECT_TRUE(frame->IsShownOnScreen());
    EXPECT_EQ(frame->GetClientSize(), wxSize(200, 150));
}

TEST_F(GuiTest, AWxAssertionFailsTheTestInsteadOfOpeningADialog)
{
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("deliberate"), "deliberate");
}

}
