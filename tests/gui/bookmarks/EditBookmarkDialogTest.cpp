/*
 * Checks EditBookmarkDialog's setting check boxes, its validation messages, and the mask and name
 * it reports after OK, Cancel or the close box. Each dialog runs modally: RunModal queues the
 * test's script with CallAfter so the script executes inside the modal loop, and ends the dialog
 * with kLeftOpen if the script left it open. Controls are found by window id through FindWindow,
 * and buttons are pressed by sending wxEVT_BUTTON to them directly. messageBoxes, inherited from
 * the fixture, records the message boxes shown, so a test can check their kind, text and count.
 */
#include "../GuiTest.h"

#include "app/bookmarks/EditBookmarkDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

namespace {

using Shown = ScriptedMessageBoxes::Shown;

// A result no button produces, so a dialog ended by RunModal can be told apart from one ended by
// the script.
constexpr int kLeftOpen = 9999;
// Ids of the seven setting boxes, in the order CheckedBoxes reports them.
const int kBoxIds[] = {1032, 1030, 1031, 1033, 1034, 1035, 1036};
const char* const kSettingsMessage = "Please select at least 1 setting to bookmark.";
const char* const kNameMessage = "Please enter a name for the bookmark.";

class EditBookmarkDialogTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        frame = MakeShownFrame();
    }

    static wxCheckBox* Box(EditBookmarkDialog& dialog, int id) { return wxDynamicCast(dialog.FindWindow(id), wxCheckBox); }

    static std::vector<int> CheckedBoxes(EditBookmarkDialog& dialog)
    {
        std::vector<int> checked;
        for (int id : kBoxIds) {
            if (Box(dialog, id)->IsChecked())
                checked.push_back(id);
        }
        return checked;
    }

    // The name field is the control with id 1029; the name is converted from UTF-8.
    static void SetName(EditBookmarkDialog& dialog, const char* name)
    {
        wxDynamicCast(dialog.FindWindow(1029), wxTextCtrl)->SetValue(wxString::FromUTF8(name));
    }

    static void Click(EditBookmarkDialog& dialog, int buttonId)
    {
        wxWindow* button = dialog.FindWindow(buttonId);
        wxCommandEvent event(wxEVT_BUTTON, buttonId);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }

    // Shows the dialog modally and runs the script inside its loop; a dialog
    // the script leaves open ends with kLeftOpen, so no test waits on it.
    static int RunModal(EditBookmarkDialog& dialog, const std::function<void()>& script)
    {
        // The lambda captures the dialog by reference, which works because it runs before
        // ShowModal returns. The IsModal check avoids ending a dialog the script already closed.
        dialog.CallAfter([&dialog, script] {
            script();
            if (dialog.IsModal())
                dialog.EndModal(kLeftOpen);
        });
        return dialog.ShowModal();
    }

    wxFrame* frame = nullptr;
};

TEST_F(EditBookmarkDialogTest, TheOfferedMaskChecksItsBoxes)
{
    struct Case
    {
        int mask;
        std::vector<int> checked;
        int readBack;
    };
    // From these cases: bit 0 checks 1030, bit 6 checks 1031, and bits 1 to 3 check 1032, 1033 and
    // 1034. 0xFFFF reads back as 0x7F because only seven bits have boxes, and 0x80 alone checks
    // nothing and reads back as 0.
    const Case cases[] = {
        {14, {1032, 1033, 1034}, 14},
        {0xFFFF, {1032, 1030, 1031, 1033, 1034, 1035, 1036}, 0x7F},
        {0x41, {1030, 1031}, 0x41},
        {0x80, {}, 0},
    };
    for (const Case& c : cases) {
        EditBookmarkDialog dialog(frame, c.mask, false);
        EXPECT_EQ(CheckedBoxes(dialog), c.checked) << c.mask;
        for (int id : kBoxIds)
            EXPECT_TRUE(Box(dialog, id)->IsEnabled()) << c.mask << " " << id;
        EXPECT_EQ(RunModal(dialog, [&] { Click(dialog, wxID_CANCEL); }), wxID_CANCEL);
        // Even after Cancel, the mask is read back from the boxes.
        EXPECT_EQ(dialog.GetSettingsMask(), c.readBack) << c.mask;
    }
    EXPECT_TRUE(messageBoxes->shown.empty());
}

TEST_F(EditBookmarkDialogTest, SaveAsksForASettingFirstThenForANameAndTakesABlankName)
{
    EditBookmarkDialog dialog(frame, 0xFFFF, false);
    std::vector<size_t> shownAfterEachSave;
    // The first save has no box checked; the second has box 1034 checked but no name; the third
    // has a name made only of spaces and is accepted.
    const int result = RunModal(dialog, [&] {
        for (int id : kBoxIds)
            Box(dialog, id)->SetValue(false);
        Click(dialog, wxID_OK);
        shownAfterEachSave.push_back(messageBoxes->shown.size());
        Box(dialog, 1034)->SetValue(true);
        Click(dialog, wxID_OK);
        shownAfterEachSave.push_back(messageBoxes->shown.size());
        SetName(dialog, "   ");
        Click(dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    // Each refused save adds exactly one message: the settings message first, then the name
    // message.
    EXPECT_EQ(shownAfterEachSave, (std::vector<size_t>{1, 2}));
    EXPECT_EQ(messageBoxes->shown,
              (std::vector<Shown>{{Shown::Kind::Error, kSettingsMessage}, {Shown::Kind::Error, kNameMessage}}));
    // 0x08 is the bit of box 1034 alone, the only box left checked.
    EXPECT_EQ(dialog.GetSettingsMask(), 0x08);
    EXPECT_EQ(dialog.GetBookmarkName(), "   ");
}

TEST_F(EditBookmarkDialogTest, WithADocumentTabInFrontOnlyTheDataFilterIsKept)
{
    for (const int button : {wxID_OK, wxID_CANCEL}) {
        // With the third argument true, the 0x7E offered is replaced: only box 1030 is checked,
        // every box is disabled, and the mask reads 1 whichever button closes the dialog.
        EditBookmarkDialog dialog(frame, 0x7E, true);
        EXPECT_EQ(CheckedBoxes(dialog), std::vector<int>{1030});
        for (int id : kBoxIds)
            EXPECT_FALSE(Box(dialog, id)->IsEnabled()) << id;
        EXPECT_EQ(RunModal(dialog, [&] {
                      SetName(dialog, "Gallery view");
                      Click(dialog, button);
                  }),
                  button);
        EXPECT_EQ(dialog.GetSettingsMask(), 1) << button;
    }
    EXPECT_TRUE(messageBoxes->shown.empty());
}

TEST_F(EditBookmarkDialogTest, CancelAndTheCloseBoxReadTheBoxesBackWithoutAMessage)
{
    for (const bool closeBox : {false, true}) {
        EditBookmarkDialog dialog(frame, 14, false);
        const int result = RunModal(dialog, [&] {
            for (int id : kBoxIds)
                Box(dialog, id)->SetValue(false);
            // In the close-box run, box 1035 is checked before closing, so a mask of 0x10 shows
            // the boxes are read back on close as well. In the Cancel run every box is clear and
            // the mask is 0.
            Box(dialog, 1035)->SetValue(closeBox);
            SetName(dialog, "Kept");
            if (closeBox)
                dialog.Close();
            else
                Click(dialog, wxID_CANCEL);
        });
        EXPECT_EQ(result, wxID_CANCEL) << closeBox;
        EXPECT_EQ(dialog.GetSettingsMask(), closeBox ? 0x10 : 0) << closeBox;
        EXPECT_EQ(dialog.GetBookmarkName(), "Kept");
    }
    EXPECT_TRUE(messageBoxes->shown.empty());
}

} // namespace
