/*
 * Checks how error texts and yes/no questions reach the user through a scripted set of message
 * boxes installed for each test. SetUp resets process-wide state before installing the boxes, and
 * TearDown resets it again, so no test sees boxes or answers left over from another. A text that
 * can be shown appears unchanged, while each text in kUndisplayable is replaced by one fixed
 * sentence. A question that cannot be shown is never asked: it shows that sentence as an error and
 * answers false. Once state is reset with no boxes installed, both kinds of text go to standard
 * error and questions answer no.
 */
#include "core/UserMessages.h"

#include "support/ProcessState.h"
#include "support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = ScriptedMessageBoxes::Shown::Kind;

// Compared character for character with what the boxes record, so it must match the replacement
// sentence exactly.
const std::string kFallback = "An error occured while translating an application message.";

class UserMessagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset comes first because it also removes installed boxes, as the standard-error
        // test shows; installing before it would undo SetUp.
        ResetProcessState();
        SetMessageBoxes(boxes);
    }
    void TearDown() override { ResetProcessState(); }

    std::shared_ptr<ScriptedMessageBoxes> boxes = std::make_shared<ScriptedMessageBoxes>();
};

// Texts that cannot be converted: empty, a stray continuation byte, a lead
// byte cut short, an overlong NUL, a UTF-16 surrogate, beyond U+10FFFF.
const std::vector<std::string> kUndisplayable = {
    "", "\x80", "Gene \xc3", "\xc0\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80",
};

TEST_F(UserMessagesTest, AnErrorIsShownAsWrittenOrReplacedWhenItCannotBeConverted)
{
    ShowErrorMessage("Atlas \"Maus\" could not be opened. Größe 3 µm");
    for (const std::string& text : kUndisplayable)
        ShowErrorMessage(text);

    // One box per call, the readable text plus one per undisplayable text, so no call is dropped
    // or merged with another.
    ASSERT_EQ(boxes->shown.size(), 1 + kUndisplayable.size());
    EXPECT_EQ(boxes->shown[0], (ScriptedMessageBoxes::Shown{Kind::Error, "Atlas \"Maus\" could not be opened. Größe 3 µm"}));
    for (std::size_t i = 1; i < boxes->shown.size(); ++i)
        EXPECT_EQ(boxes->shown[i], (ScriptedMessageBoxes::Shown{Kind::Error, kFallback})) << i;
}

TEST_F(UserMessagesTest, OnlyYesAnswersTrue)
{
    // Answers are used in queue order, so the first question gets true and the second gets false.
    boxes->QueueAnswer(true);
    boxes->QueueAnswer(false);
    EXPECT_TRUE(AskYesNo("Download 12 data sets?"));
    EXPECT_FALSE(AskYesNo("Replace the atlas?"));
    EXPECT_EQ(boxes->shown, (std::vector<ScriptedMessageBoxes::Shown>{{Kind::Question, "Download 12 data sets?"},
                                                                       {Kind::Question, "Replace the atlas?"}}));
}

TEST_F(UserMessagesTest, AQuestionThatCannotBeConvertedIsNotAskedAndAnswersFalse)
{
    for (const std::string& text : kUndisplayable) {
        // Cleared on each round so the check sees only this question's boxes: a single error and
        // no question box.
        boxes->shown.clear();
        EXPECT_FALSE(AskYesNo(text));
        EXPECT_EQ(boxes->shown, (std::vector<ScriptedMessageBoxes::Shown>{{Kind::Error, kFallback}}));
    }
}

TEST_F(UserMessagesTest, WithoutAWindowSystemTextsGoToStandardErrorAndQuestionsAnswerNo)
{
    // This second reset removes the boxes SetUp installed, leaving nothing to show a window.
    ResetProcessState();
    testing::internal::CaptureStderr();
    ShowErrorMessage("Unable to load data. Disk full");
    bool answer = AskYesNo("Download 12 data sets?");
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(answer);
    EXPECT_NE(written.find("Unable to load data. Disk full"), std::string::npos);
    EXPECT_NE(written.find("Download 12 data sets?"), std::string::npos);
}

}
