/*
 * Tests the main frame on its own, with a plain view and a document that records the commands
 * reaching it. It covers the title, minimum size, stored placement, status-bar parts, search
 * field, toolbar and menu states, full screen, and how shortcuts run their commands or give way to
 * the search field. OpenFrame builds each frame through a document template, as the program does,
 * and waits until it is shown. The fixture sets XDG_CONFIG_HOME to a temporary folder before the
 * base setup runs. Key presses reach the frame either as char-hook events or, where GTK's own
 * handling of the field matters, as real key presses.
 */
#include "../GuiTest.h"

#include "app/docview/CommandState.h"
#include "app/docview/Document.h"
#include "app/docview/DocumentTemplate.h"
#include "app/docview/View.h"
#include "app/frame/AcceleratorTable.h"
#include "app/frame/CMainFrame.h"
#include "app/frame/MainMenuTable.h"
#include "app/widgets/StatusTextSink.h"

#include "platform/SettingsStore.h"

#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The command that Ctrl+C is bound to in these tests.
constexpr int kCopyCommand = 57634;

// The client area of a window that shows nothing.
class PlainView : public wxPanel, public View
{
public:
    explicit PlainView(wxWindow* frame) : wxPanel(frame) {}
};

// Records the commands that reach the document.
class RecordingDocument : public Document
{
public:
    // Registers recording handlers for the search, stop and copy commands only, so every other
    // command has no handler until a test adds one.
    RecordingDocument()
    {
        for (int command : {CMainFrame::kSearchCommand, CMainFrame::kStopCommand, kCopyCommand})
            OnCommand(command, [this](int id) { commands.push_back(id); });
    }

    std::vector<int> commands;
};

class MainFrameTest : public GuiTest
{
protected:
    // The variable is set before GuiTest::SetUp, so everything the base setup starts already sees
    // the temporary folder.
    void SetUp() override
    {
        environment.Set("XDG_CONFIG_HOME", folder.Path().string());
        GuiTest::SetUp();
    }

    // A main frame made as the program makes it, shown and mapped.
    CMainFrame* OpenFrame()
    {
        // The document is kept in the fixture, so tests can add handlers and read its commands
        // after the local template is gone.
        document = std::make_shared<RecordingDocument>();
        DocumentTemplate windows([this] { return document; }, [] { return new CMainFrame(); },
                                 [](DocumentFrame& frame) { return new PlainView(&dynamic_cast<CMainFrame&>(frame)); },
                                 nullptr, nullptr);
        auto* frame = dynamic_cast<CMainFrame*>(windows.CreateNewFrame(document));
        // Then waits until the frame is actually shown on screen.
        windows.InitialUpdateFrame(*frame, true);
        EXPECT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
        return frame;
    }

    template <class Control>
    static Control* Find(CMainFrame* frame, int id)
    {
        return dynamic_cast<Control*>(frame->FindWindow(id));
    }

    // True only when the status bar reports the field's rectangle and that rectangle wholly
    // contains the control's.
    static bool IsInside(wxWindow* control, wxStatusBar* bar, int field)
    {
        wxRect part;
        return bar->GetFieldRect(field, part) && part.Contains(control->GetRect());
    }

    static int StoredStatus()
    {
        // Gives -1 when nothing is stored under the key.
        return SettingsStore::Instance().GetProfileInt("Settings", "Main Window Status", -1);
    }

    TemporaryFolder folder;
    ScopedEnvironment environment;
    std::shared_ptr<RecordingDocument> document;
};

TEST_F(MainFrameTest, OpensTitledWithTheProgramAndCannotBeMadeSmallerThanItsMinimum)
{
    CMainFrame* frame = OpenFrame();
    EXPECT_EQ(frame->GetTitle(), "Corvane 2");
    document->SetTitle("Demo Brain");
    EXPECT_EQ(frame->GetTitle(), "Demo Brain - Corvane 2");

    // A request for 400x300 is held at the minimum size.
    frame->SetSize(wxSize(400, 300));
    PumpPending();
    EXPECT_GE(frame->GetSize().x, CMainFrame::kMinimumWidth);
    EXPECT_GE(frame->GetSize().y, CMainFrame::kMinimumHeight);
}

TEST_F(MainFrameTest, OpensWhereTheLastMainWindowClosedAndStoresWhereItIsWhenClosed)
{
    SettingsStore& settings = SettingsStore::Instance();
    const std::pair<const char*, int> stored[] = {{"Main Window Status", 1}, {"Main Window Top", 50},
                                                  {"Main Window Left", 60}, {"Main Window Bottom", 750},
                                                  {"Main Window Right", 1160}};
    // Left 60, top 50, right 1160 and bottom 750 give a 1100x700 rectangle at 60,50.
    for (const auto& [name, value] : stored)
        settings.WriteProfileInt("Settings", name, value);

    CMainFrame* frame = OpenFrame();
    EXPECT_EQ(frame->GetRect(), wxRect(60, 50, 1100, 700));

    frame->SetSize(wxRect(80, 90, 1200, 800));
    EXPECT_TRUE(PumpUntil([&] { return frame->GetRect() == wxRect(80, 90, 1200, 800); }));
    frame->Close();
    PumpPending();
    // Right and bottom are stored as left plus width and top plus height: 80+1200=1280 and
    // 90+800=890.
    EXPECT_EQ(settings.GetProfileInt("Settings", "Main Window Left", -1), 80);
    EXPECT_EQ(settings.GetProfileInt("Settings", "Main Window Top", -1), 90);
    EXPECT_EQ(settings.GetProfileInt("Settings", "Main Window Right", -1), 1280);
    EXPECT_EQ(settings.GetProfileInt("Settings", "Main Window Bottom", -1), 890);
}

TEST_F(MainFrameTest, StatusTextProgressAndStopButtonSitInTheirStatusBarParts)
{
    CMainFrame* frame = OpenFrame();
    wxStatusBar* bar = frame->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    auto* progress = Find<wxGauge>(frame, CMainFrame::kProgressId);
    auto* stop = Find<wxWindow>(frame, CMainFrame::kStopCommand);
    ASSERT_TRUE(progress && stop);
    EXPECT_FALSE(progress->IsShown());
    EXPECT_FALSE(stop->IsShown());
    EXPECT_EQ(bar->GetStatusText(0), "Ready");

    // Non-ASCII text keeps its characters through the UTF-8 conversion into the bar.
    frame->SetStatusText(std::string("Données (3 remaining)"));
    EXPECT_EQ(bar->GetStatusText(0), wxString::FromUTF8("Données (3 remaining)"));

    frame->ShowProgress(40);
    EXPECT_TRUE(progress->IsShown());
    EXPECT_EQ(progress->GetValue(), 40);
    // A value above 100 is clamped to 100.
    frame->ShowProgress(250);
    EXPECT_EQ(progress->GetValue(), 100);
    frame->HideProgress();
    EXPECT_FALSE(progress->IsShown());

    frame->ShowStopButton(true);
    EXPECT_TRUE(stop->IsShown());
    // The resize makes the bar lay out its parts before positions are checked: progress in part 1,
    // the stop button in part 2.
    frame->SetSize(wxSize(1200, 700));
    PumpPending();
    EXPECT_TRUE(IsInside(progress, bar, 1));
    EXPECT_TRUE(IsInside(stop, bar, 2));

    // A click on the stop button reaches the document as the stop command.
    wxCommandEvent click(wxEVT_BUTTON, CMainFrame::kStopCommand);
    click.SetEventObject(stop);
    stop->ProcessWindowEvent(click);
    EXPECT_EQ(document->commands, std::vector<int>{CMainFrame::kStopCommand});
    frame->ShowStopButton(false);
    EXPECT_FALSE(stop->IsShown());
}

TEST_F(MainFrameTest, IsTheStatusBarThatTheOpenGLWindowReportsErrorsTo)
{
    CMainFrame* frame = OpenFrame();
    // The frame is used only through its StatusTextSink interface, which writes to status part 0.
    StatusTextSink& sink = *frame;
    sink.ShowStatusText("render fault");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "render fault");
}

TEST_F(MainFrameTest, SearchButtonAndEnterRunTheSearchWithTheFieldsText)
{
    CMainFrame* frame = OpenFrame();
    auto* field = Find<wxTextCtrl>(frame, CMainFrame::kSearchFieldId);
    auto* button = Find<wxButton>(frame, CMainFrame::kSearchCommand);
    ASSERT_TRUE(field && button);
    EXPECT_EQ(button->GetLabel(), "Search");

    // GetSearchText overwrites the string, so an empty field empties it rather than leaving it as
    // it was.
    std::string text = "stale";
    frame->GetSearchText(text);
    EXPECT_EQ(text, "");
    field->ChangeValue(wxString::FromUTF8("Gad1 ñ"));
    frame->GetSearchText(text);
    EXPECT_EQ(text, "Gad1 ñ");

    // The button click and Enter in the field each run the search command once.
    wxCommandEvent click(wxEVT_BUTTON, CMainFrame::kSearchCommand);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, CMainFrame::kSearchFieldId);
    enter.SetEventObject(field);
    field->ProcessWindowEvent(enter);
    EXPECT_EQ(document->commands, (std::vector<int>{CMainFrame::kSearchCommand, CMainFrame::kSearchCommand}));
}

TEST_F(MainFrameTest, ToolsWithoutAHandlerAreDisabledAndCheckMarksFollowTheirUpdateHandlers)
{
    CMainFrame* frame = OpenFrame();
    // 32799 gets only a handler, 32800 a handler and a check, and 32801 and 57601 nothing, so only
    // the first two tools are enabled.
    document->OnCommand(32799, [](int) {});
    document->OnUpdateCommand(32800, [](int, CommandState& state) { state.SetCheck(true); });
    document->OnCommand(32800, [](int) {});
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxToolBar* tools = frame->GetToolBar();
    EXPECT_TRUE(tools->GetToolEnabled(32799));
    EXPECT_TRUE(tools->GetToolEnabled(32800));
    EXPECT_TRUE(tools->GetToolState(32800));
    EXPECT_FALSE(tools->GetToolEnabled(32801));
    EXPECT_FALSE(tools->GetToolEnabled(57601));
    // The search field is no command and stays usable.
    EXPECT_TRUE(Find<wxTextCtrl>(frame, CMainFrame::kSearchFieldId)->IsEnabled());
    // The tool slot that holds the search field stays enabled as well.
    EXPECT_TRUE(tools->GetToolEnabled(CMainFrame::kSearchFieldId));
}

TEST_F(MainFrameTest, EditingKeysInTheSearchFieldPassTheAcceleratorsOthersRunTheirCommand)
{
    CMainFrame* frame = OpenFrame();
    // Ctrl+C is bound to the copy command.
    frame->SetAccelerators(AcceleratorTable({{{'C', true}, kCopyCommand}}));
    auto* field = Find<wxTextCtrl>(frame, CMainFrame::kSearchFieldId);
    auto pressCtrlC = [&] {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = 'C';
        key.SetControlDown(true);
        key.SetEventObject(frame);
        frame->ProcessWindowEvent(key);
        // Skipped: the key goes on to the focused control.
        return key.GetSkipped();
    };

    frame->GetToolBar()->SetFocus();
    // With the toolbar focused, the frame takes the key and runs copy instead of passing it on.
    EXPECT_FALSE(pressCtrlC());
    EXPECT_EQ(document->commands, std::vector<int>{kCopyCommand});

    field->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return field->HasFocus(); }));
    // With the search field focused, the key is skipped and no command is added, leaving the copy
    // to the field.
    EXPECT_TRUE(pressCtrlC());
    EXPECT_EQ(document->commands, std::vector<int>{kCopyCommand});
}

TEST_F(MainFrameTest, FullScreenHidesTheBarsAndAWindowClosedThereStoresNoPlacement)
{
    CMainFrame* frame = OpenFrame();
    frame->ToggleFullScreen();
    PumpPending();
    EXPECT_TRUE(frame->IsFullScreen());
    EXPECT_FALSE(frame->GetToolBar()->IsShown());
    EXPECT_FALSE(frame->GetStatusBar()->IsShown());

    frame->ToggleFullScreen();
    PumpPending();
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_TRUE(frame->GetToolBar()->IsShown());
    EXPECT_TRUE(frame->GetStatusBar()->IsShown());

    // A frame closed while full screen stores nothing, so the status stays at its -1 default.
    frame->ToggleFullScreen();
    PumpPending();
    frame->Close();
    PumpPending();
    EXPECT_EQ(StoredStatus(), -1);

    // A frame closed normally stores status 1.
    CMainFrame* second = OpenFrame();
    second->Close();
    PumpPending();
    EXPECT_EQ(StoredStatus(), 1);
}

// The menus' items as paths, "&View/Too&l/&Rotate\tCtrl+1", in menu order,
// with their commands.
void CollectMenuItems(wxMenu* menu, const wxString& path, std::vector<std::pair<int, std::string>>& items)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        // Each level appends its label to the path; submenus recurse, and only leaf items are
        // collected, each with its id.
        const wxString itemPath = path + "/" + item->GetItemLabel();
        if (wxMenu* submenu = item->GetSubMenu())
            CollectMenuItems(submenu, itemPath, items);
        else
            items.emplace_back(item->GetId(), itemPath.utf8_string());
    }
}

TEST_F(MainFrameTest, MenuBarHoldsTheCommandsOnceEachInMenuOrderWithTheirShortcuts)
{
    CMainFrame* frame = OpenFrame();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    std::vector<std::pair<int, std::string>> shown;
    // Each path starts with its menu's label, as the text in the expected table does.
    for (std::size_t menu = 0; menu < bar->GetMenuCount(); ++menu)
        CollectMenuItems(bar->GetMenu(menu), bar->GetMenuLabel(menu), shown);
    std::vector<std::pair<int, std::string>> expected;
    for (const MainMenuItem& item : MainMenuItems())
        expected.emplace_back(item.command, item.text);
    // The bar must match MainMenuItems item for item, so an item that is missing, repeated or
    // moved fails the test.
    EXPECT_EQ(shown, expected);
    const std::vector<wxString> menus = {"&File", "&Edit", "&Atlas", "&Data", "&View", "&Bookmarks", "&Help"};
    ASSERT_EQ(bar->GetMenuCount(), menus.size());
    for (std::size_t menu = 0; menu < menus.size(); ++menu)
        EXPECT_EQ(bar->GetMenuLabel(menu), menus[menu]);
}

TEST_F(MainFrameTest, MenuItemsFollowTheRouteAndShowTheirPromptWhileBrowsed)
{
    CMainFrame* frame = OpenFrame();
    document->OnCommand(32802, [](int) {});
    document->OnUpdateCommand(32802, [](int, CommandState& state) { state.SetCheck(true); });
    document->OnCommand(32901, [](int) {});
    document->OnUpdateCommand(32901, [](int, CommandState& state) { state.SetCheck(true); });
    wxMenuBar* bar = frame->GetMenuBar();
    // UpdateMenus runs the update handlers, so the enabled and checked states come from the route.
    bar->UpdateMenus();
    EXPECT_TRUE(bar->IsEnabled(32802));
    EXPECT_TRUE(bar->IsChecked(32802));
    EXPECT_TRUE(bar->IsChecked(32901));
    // 32900 has no check set; 32808 and 32823 have no handler and are disabled, while copy is
    // enabled through the recording document.
    EXPECT_FALSE(bar->IsChecked(32900));
    EXPECT_TRUE(bar->IsEnabled(kCopyCommand));
    EXPECT_FALSE(bar->IsEnabled(32808));
    EXPECT_FALSE(bar->IsEnabled(32823));

    const std::pair<int, const char*> prompts[] = {{57601, "Open a data file"},
                                                   {32809, "Search for genes"},
                                                   {32906, "Draw data using the red yellow blue color map"}};
    // Browsing an item writes its prompt to status part 0, replacing the previous one.
    for (const auto& [command, prompt] : prompts) {
        wxMenuEvent browse(wxEVT_MENU_HIGHLIGHT, command);
        browse.SetEventObject(frame);
        frame->ProcessWindowEvent(browse);
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), prompt) << command;
    }
}

TEST_F(MainFrameTest, ShortcutsRunTheirCommandsThroughTheRoute)
{
    CMainFrame* frame = OpenFrame();
    const std::pair<KeyPress, int> keys[] = {{{'L', true}, 32807},        {{WXK_F2}, 32802},
                                             {{WXK_TAB, true, true}, 32814}, {{WXK_ESCAPE}, 32871},
                                             {{WXK_INSERT, false, true}, 57637}, {{'C', true}, kCopyCommand}};
    std::vector<int> expected;
    for (const auto& [key, command] : keys) {
        // Copy already records through the document's constructor, so it gets no second handler
        // here.
        if (command != kCopyCommand)
            document->OnCommand(command, [this](int id) { document->commands.push_back(id); });
        expected.push_back(command);
    }
    // The toolbar takes the focus so that no text field can claim the keys.
    frame->GetToolBar()->SetFocus();
    for (const auto& [key, command] : keys) {
        wxKeyEvent press(wxEVT_CHAR_HOOK);
        press.m_keyCode = key.keyCode;
        press.SetControlDown(key.control);
        press.SetShiftDown(key.shift);
        press.SetEventObject(frame);
        frame->ProcessWindowEvent(press);
    }
    // Each shortcut ran its command once, and in the order the keys were pressed.
    EXPECT_EQ(document->commands, expected);
}

TEST_F(MainFrameTest, CtrlCInTheSearchFieldCopiesItsTextAndRunsNoMenuCommand)
{
    CMainFrame* frame = OpenFrame();
    document->OnCommand(32807, [this](int id) { document->commands.push_back(id); });
    auto* field = Find<wxTextCtrl>(frame, CMainFrame::kSearchFieldId);
    field->ChangeValue("Gad1");
    field->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return field->HasFocus(); }));
    field->SelectAll();

    // A real Ctrl+C goes through GTK, so the field's own copy handles it.
    PressKey(frame, GDK_KEY_c, GDK_CONTROL_MASK);
    PumpPending();
    EXPECT_TRUE(document->commands.empty());
    // The clipboard is read back through GTK, and the returned text is freed with g_free.
    gchar* copied = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    EXPECT_STREQ(copied, "Gad1");
    g_free(copied);

    // Keys the field does not edit run their command, once.
    PressKey(frame, GDK_KEY_l, GDK_CONTROL_MASK);
    PumpPending();
    EXPECT_EQ(document->commands, std::vector<int>{32807});
}

TEST_F(MainFrameTest, CtrlAInTheSearchFieldSelectsItsTextAndRunsNoSelectAll)
{
    constexpr int kSelectAllCommand = 57642;
    CMainFrame* frame = OpenFrame();
    document->OnCommand(kSelectAllCommand, [this](int id) { document->commands.push_back(id); });
    auto* field = Find<wxTextCtrl>(frame, CMainFrame::kSearchFieldId);
    field->ChangeValue("Gad1");
    field->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return field->HasFocus(); }));
    // The caret goes to the end, so a selection of the whole text can come only from Ctrl+A.
    field->SetInsertionPointEnd();
    PressKey(frame, GDK_KEY_a, GDK_CONTROL_MASK);
    PumpPending();
    EXPECT_EQ(field->GetStringSelection(), "Gad1");
    EXPECT_TRUE(document->commands.empty());

    // Away from the field the key runs Select All.
    frame->GetToolBar()->SetFocus();
    PumpPending();
    // With the toolbar focused, the same key runs Select All once.
    PressKey(frame, GDK_KEY_a, GDK_CONTROL_MASK);
    PumpPending();
    EXPECT_EQ(document->commands, std::vector<int>{kSelectAllCommand});
}

TEST_F(MainFrameTest, ShortcutsRunOnceWithOrWithoutAFocusedControl)
{
    CMainFrame* frame = OpenFrame();
    document->OnCommand(32807, [this](int id) { document->commands.push_back(id); });
    frame->GetToolBar()->SetFocus();
    PumpPending();
    PressKey(frame, GDK_KEY_l, GDK_CONTROL_MASK);
    PumpPending();
    EXPECT_EQ(document->commands, std::vector<int>{32807});

    // No control has the focus, as when the focused one was hidden.
    gtk_window_set_focus(GTK_WINDOW(frame->GetHandle()), nullptr);
    // With no control focused, Ctrl+L still runs the command once more, not twice.
    PressKey(frame, GDK_KEY_l, GDK_CONTROL_MASK);
    PumpPending();
    EXPECT_EQ(document->commands, (std::vector<int>{32807, 32807}));
}

}
