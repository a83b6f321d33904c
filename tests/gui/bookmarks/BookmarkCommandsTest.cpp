/*
 * Drives the bookmarks side panel of a real atlas window through its commands, mouse events, keys
 * and tree events. It checks where new items land, how clicks move the model and fill the
 * snapback, how renaming and deleting behave, and when the user's bookmarks file is written. The
 * fixture replaces the panel's dialog and context menu with lambdas that record each call and
 * return a preset answer, so a test steers them by setting dialogAnswer or menuAnswer before it
 * acts. Each test first calls OpenBookmarksWindow, which sets tree. Every helper that takes an
 * item reads that pointer, so none may run before it is set or after CloseWindow clears it.
 */
#include "../AtlasWindowFixture.h"

#include "app/bookmarks/BookmarksPanel.h"
#include "app/bookmarks/BookmarksTreeFile.h"
#include "app/bookmarks/CDragDropTreeCtrl.h"
#include "app/frame/CMainFrame.h"
#include "app/glwindow/CGLView.h"
#include "app/view/CCorvaneView.h"
#include "app/view/DocumentTabs.h"
#include "core/Folders.h"
#include "core/UserPreferences.h"
#include "data/Bookmark.h"
#include "data/BrainExpressionModel.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/renderer/BrainSceneRenderer.h"

#include "support/RecordingCommandState.h"

#include <gmock/gmock.h>

#include <gdk/gdk.h>

#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing::ElementsAre;

namespace {

// Command ids given to the frame's command route, both to run a command and to ask for its enabled
// state.
constexpr int kNewBookmarkCommand = 32819;
constexpr int kNewGroupCommand = 32820;
constexpr int kMarkForSnapbackCommand = 32822;
constexpr int kGoBackCommand = 32823;

using Rotation = std::array<float, 4>;

class BookmarkCommandsTest : public AtlasWindowTest
{
protected:
    void SetUp() override
    {
        AtlasWindowTest::SetUp();
        // Gives OpenBookmarksWindow an atlas with id 9001 to open.
        InstallAtlases({9001});
        // Long enough that a plain click is seen animating.
        UserPreferences::Instance()->SetBookmarkAnimationSpeed(0.5f);
        // Stands in for the modal bookmark dialog. It records the mask offered and whether a
        // document tab was selected, and answers with dialogAnswer as it stands at the moment of
        // the call, so a test can change the answer between commands.
        BookmarksPanel::SetBookmarkDialogRunner([this](wxWindow&, int mask, bool documentTab) {
            dialogCalls.push_back({mask, documentTab});
            return dialogAnswer;
        });
        // Counts each context-menu request and answers with menuAnswer; tests read menuCalls to
        // tell whether the menu was offered at all.
        BookmarksPanel::SetBookmarkMenuRunner([this](wxWindow&, const wxPoint&) {
            ++menuCalls;
            return menuAnswer;
        });
    }

    // A window of the demo atlas showing its bookmarks tree.
    CCorvaneView* OpenBookmarksWindow()
    {
        // Returns null when the atlas window does not open; every caller asserts on this before
        // touching tree.
        if (!OpenAtlasWindow(9001))
            return nullptr;
        CCorvaneView* view = ViewOf();
        view->SetSidePanelMode(CCorvaneView::kBookmarksMode);
        tree = view->GetBookmarksPanel().GetTree();
        // Waits until the tree is actually laid out on screen, because the click helpers need real
        // label rectangles from GetBoundingRect.
        EXPECT_TRUE(PumpUntil([&] { return tree->IsShownOnScreen() && tree->GetClientSize().y > 150; }));
        return view;
    }

    void CloseWindow()
    {
        // Forces the close, then pumps so that the window's teardown, including the save the file
        // tests look for, has finished before anything is checked. tree pointed into that window,
        // so it is cleared.
        frame->Close(true);
        PumpPending();
        tree = nullptr;
    }

    // Asks the route to fill in a fresh state for one command; tests read its enabled field.
    RecordingCommandState Update(int id)
    {
        RecordingCommandState state;
        frame->GetCommandRoute().Update(id, state);
        return state;
    }

    // The item at the path of child positions from the top level.
    wxTreeItemId ItemAt(std::vector<int> path) const
    {
        // Starts at the hidden root. For each position it takes the first child and steps position
        // times along the siblings, so {0, 2} is the third child of the first top-level item.
        // Callers check IsOk where an item may be missing.
        wxTreeItemId item = tree->GetRootItem();
        for (int position : path) {
            wxTreeItemIdValue cookie;
            const wxTreeItemId parent = item;
            item = tree->GetFirstChild(parent, cookie);
            while (position-- > 0)
                item = tree->GetNextChild(parent, cookie);
        }
        return item;
    }

    // The items' texts in tree order, children indented by two spaces.
    std::vector<std::string> Texts(const wxTreeItemId& parent = wxTreeItemId(), const std::string& indent = "") const
    {
        std::vector<std::string> texts;
        // A default id is not OK, so the outer call starts at the root. Each recursion passes the
        // child with two more spaces of indent, which gives the depth-first listing kViews is
        // written in.
        const wxTreeItemId from = parent.IsOk() ? parent : tree->GetRootItem();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(from, cookie); item.IsOk();
             item = tree->GetNextChild(from, cookie)) {
            texts.push_back(indent + tree->GetItemText(item).utf8_string());
            for (const std::string& text : Texts(item, indent + "  "))
                texts.push_back(text);
        }
        return texts;
    }

    // Builds the mouse event the tree would receive and hands it straight to the tree's handler.
    // The panel's click logic therefore runs synchronously without real pointer input, and the
    // Shift and Ctrl flags pick the jump behaviour under test.
    void SendMouse(wxEventType type, const wxPoint& point, bool leftDown, bool shift = false, bool ctrl = false)
    {
        wxMouseEvent event(type);
        event.SetEventObject(tree);
        event.SetId(tree->GetId());
        event.SetPosition(point);
        event.SetShiftDown(shift);
        event.SetControlDown(ctrl);
        event.SetLeftDown(leftDown);
        tree->GetEventHandler()->ProcessEvent(event);
    }

    // A press and a release at one point, then pumping so that anything the handlers queued runs
    // before the test checks.
    void ClickAt(const wxPoint& point, bool shift = false, bool ctrl = false)
    {
        SendMouse(wxEVT_LEFT_DOWN, point, true, shift, ctrl);
        SendMouse(wxEVT_LEFT_UP, point, false, shift, ctrl);
        PumpPending();
    }

    // Uses the text-only rectangle (third argument true). The EXPECT fails when the item has no
    // visible rectangle.
    wxPoint LabelCentre(const wxTreeItemId& item) const
    {
        wxRect label;
        EXPECT_TRUE(tree->GetBoundingRect(item, label, true));
        return label.GetPosition() + wxPoint(label.width / 2, label.height / 2);
    }

    void Click(const wxTreeItemId& item, bool shift = false, bool ctrl = false)
    {
        ClickAt(LabelCentre(item), shift, ctrl);
    }

    // Whether the tree may go on with the event.
    bool SendTreeEvent(wxEventType type, const wxTreeItemId& item, const wxString& label = wxString(),
                       bool editCancelled = false)
    {
        // The event starts allowed and a veto makes IsAllowed false. In the rename test every case
        // expects false, accepted names too, so the text seen afterwards is set by the panel
        // rather than by the tree accepting the edit.
        wxTreeEvent event(type, tree, item);
        event.SetLabel(label);
        event.SetEditCanceled(editCancelled);
        tree->GetEventHandler()->ProcessEvent(event);
        return event.IsAllowed();
    }

    Rotation ModelRotation()
    {
        // Copies the four values into an array so that comparisons with a bookmark's rotation use
        // plain array equality.
        const float* rotation = ModelOf()->GetRotation();
        return {rotation[0], rotation[1], rotation[2], rotation[3]};
    }

    // No check on the pointer: the path must name a bookmark, not a group.
    const Bookmark& BookmarkAt(std::vector<int> path) { return *GetItemBookmark(*tree, ItemAt(path)); }

    // The user's bookmarks file, which closing a window writes and opening one reads.
    fs::path UserFile() const { return fs::path(GetUserDataDirectory()) / "Bookmarks.xml"; }

    struct DialogCall
    {
        int mask;
        bool documentTab;
        bool operator==(const DialogCall&) const = default;
    };
    std::vector<DialogCall> dialogCalls;
    // The first field decides whether a bookmark is made; with false nothing is added, yet the
    // mask can still be kept as the next choice. The default matches the mask
    // NewItemsGoWhereTheSelectionSays expects on each new bookmark.
    BookmarksPanel::BookmarkDialogAnswer dialogAnswer{true, "Mine", kBookmarkZoom | kBookmarkViewAngle};
    int menuCalls = 0;
    int menuAnswer = 0;
    // Set by OpenBookmarksWindow, cleared by CloseWindow.
    CDragDropTreeCtrl* tree = nullptr;
};

// The built-in tree as Texts lists it: one group and its six bookmarks, seven lines in all.
const std::vector<std::string> kViews = {
    "Views",
    "  Coronal - Caudal to Rostral",
    "  Coronal - Rostral to Caudal",
    "  Horizontal - Dorsal to Ventral",
    "  Horizontal - Ventral to Dorsal",
    "  Sagittal - Left to Right",
    "  Sagittal - Right to Left",
};

TEST_F(BookmarkCommandsTest, NewItemsGoWhereTheSelectionSays)
{
    CCorvaneView* view = OpenBookmarksWindow();
    ASSERT_NE(view, nullptr);
    struct Case
    {
        int command;
        // Selected before; empty for none.
        std::vector<int> selected;
        std::vector<int> expectedPlace;
        const char* text;
    };
    const Case cases[] = {
        {kNewBookmarkCommand, {}, {1}, "Mine"},
        {kNewGroupCommand, {}, {1}, "New Group"},
        // Right after a selected bookmark, under its parent.
        {kNewBookmarkCommand, {0, 1}, {0, 2}, "Mine"},
        {kNewGroupCommand, {0, 1}, {0, 2}, "New Group"},
        // At the end of a selected group.
        {kNewBookmarkCommand, {0}, {0, 6}, "Mine"},
        {kNewGroupCommand, {0}, {0, 6}, "New Group"},
    };
    for (const Case& c : cases) {
        // Identifies the failing case by command id and by whether anything was selected.
        SCOPED_TRACE(std::to_string(c.command) + " " + std::to_string(c.selected.size()));
        // A fresh tree of the six views.
        tree->DeleteChildren(tree->GetRootItem());
        // Rebuilt for each case so that the expected places do not depend on items added by
        // earlier cases.
        InsertDefaultBookmarks(*tree);
        if (c.selected.empty())
            tree->Unselect();
        else
            tree->SelectItem(ItemAt(c.selected));
        // Run returns whether the route handled the command.
        ASSERT_TRUE(frame->GetCommandRoute().Run(c.command));

        const wxTreeItemId added = ItemAt(c.expectedPlace);
        ASSERT_TRUE(added.IsOk());
        EXPECT_EQ(tree->GetItemText(added), c.text);
        EXPECT_EQ(tree->GetSelection(), added);
        // Exactly one item more than the seven lines of the built-in tree.
        EXPECT_EQ(Texts().size(), kViews.size() + 1);
        EXPECT_TRUE(view->GetBookmarksPanel().AreBookmarksModified());
        const Bookmark* bookmark = GetItemBookmark(*tree, added);
        if (c.command == kNewGroupCommand) {
            EXPECT_EQ(bookmark, nullptr);
            EXPECT_EQ(tree->GetItemImage(added), kBookmarkGroupImage);
            EXPECT_TRUE(tree->IsExpanded(added));
            // The user names the group at once.
            ASSERT_NE(tree->GetEditControl(), nullptr);
            // Ends the edit as cancelled so that no edit control stays open when the next case
            // clears the tree.
            tree->EndEditLabel(added, true);
        } else {
            ASSERT_NE(bookmark, nullptr);
            EXPECT_EQ(bookmark->settingsMask, kBookmarkZoom | kBookmarkViewAngle);
            // The new bookmark takes its zoom from the model as it stands now.
            EXPECT_EQ(bookmark->zoom, ModelOf()->GetZoom());
            EXPECT_EQ(tree->GetItemImage(added), kBookmarkImage);
        }
        PumpPending();
    }
    // The dialog offered the mask chosen last, the first time every
    // setting: the window was emptied before it got its atlas.
    ASSERT_EQ(dialogCalls.size(), 3u);
    // The group commands open no dialog, so the six cases give three calls. The second call is
    // offered the mask the first one answered; the third is not checked.
    EXPECT_EQ(dialogCalls[0], (DialogCall{0xFFFF, false}));
    EXPECT_EQ(dialogCalls[1], (DialogCall{kBookmarkZoom | kBookmarkViewAngle, false}));
}

TEST_F(BookmarkCommandsTest, DialogChoiceIsKeptFromTheDataViewOnly)
{
    CCorvaneView* view = OpenBookmarksWindow();
    ASSERT_NE(view, nullptr);
    // A cancelled dialog in the data view still keeps its mask as the next choice, but it adds
    // nothing and marks nothing modified.
    dialogAnswer = {false, "", 0x7F};
    view->GetBookmarksPanel().OnNewBookmark();
    EXPECT_EQ(view->GetBookmarksPanel().GetBookmarkContentChoice(), 0x7F);
    EXPECT_EQ(Texts(), kViews);
    EXPECT_FALSE(view->GetBookmarksPanel().AreBookmarksModified());

    // Behind a document tab the dialog is told so (documentTab true). Its answer sets the new
    // bookmark's mask, but the kept choice stays 0x7F.
    view->GetDocumentTabs().CreateTab(true, 0);
    ASSERT_TRUE(view->IsDocumentTabSelected());
    dialogAnswer = {true, "Filter", kBookmarkExpressionFilter};
    view->GetBookmarksPanel().OnNewBookmark();
    EXPECT_EQ(view->GetBookmarksPanel().GetBookmarkContentChoice(), 0x7F);
    EXPECT_THAT(dialogCalls, ElementsAre(DialogCall{0xFFFF, false}, DialogCall{0x7F, true}));
    // With nothing selected the bookmark goes to the top level, after the Views group.
    EXPECT_EQ(BookmarkAt({1}).settingsMask, kBookmarkExpressionFilter);
}

TEST_F(BookmarkCommandsTest, ClicksJumpAsTheirKeysSay)
{
    CCorvaneView* view = OpenBookmarksWindow();
    ASSERT_NE(view, nullptr);
    BrainSceneRenderer* scene = view->GetSceneRenderer();
    const Rotation before = ModelRotation();
    // New items need the tree in view, Go Back a snapback.
    EXPECT_EQ(Update(kNewBookmarkCommand).enabled, true);
    EXPECT_EQ(Update(kNewGroupCommand).enabled, true);
    view->SetSidePanelMode(CCorvaneView::kHierarchicalMode);
    EXPECT_EQ(Update(kNewBookmarkCommand).enabled, false);
    EXPECT_EQ(Update(kNewGroupCommand).enabled, false);
    // Mark for Snapback stays enabled outside the bookmarks mode, unlike the two new-item
    // commands.
    EXPECT_TRUE(frame->GetCommandRoute().IsEnabled(kMarkForSnapbackCommand));
    view->SetSidePanelMode(CCorvaneView::kBookmarksMode);
    // No snapback has been marked yet, so Go Back is off.
    EXPECT_EQ(Update(kGoBackCommand).enabled, false);

    // Ctrl: at once, the state before it kept for Go Back.
    Click(ItemAt({0, 5}), false, true);
    // The rotation already matches and no transition is running, so the jump was applied at once
    // rather than animated.
    EXPECT_EQ(ModelRotation(), BookmarkAt({0, 5}).rotation);
    EXPECT_EQ(scene->GetTransition(), nullptr);
    ASSERT_NE(view->GetBookmarksPanel().GetSnapbackBookmark(), nullptr);
    // A Ctrl jump marks the snapback with the mask 0xFFFF and the rotation shown before the jump.
    EXPECT_EQ(view->GetBookmarksPanel().GetSnapbackBookmark()->settingsMask, 0xFFFF);
    EXPECT_EQ(view->GetBookmarksPanel().GetSnapbackBookmark()->rotation, before);
    EXPECT_EQ(Update(kGoBackCommand).enabled, true);

    // Shift only selects.
    Click(ItemAt({0, 0}), true, false);
    EXPECT_EQ(tree->GetSelection(), ItemAt({0, 0}));
    EXPECT_EQ(ModelRotation(), BookmarkAt({0, 5}).rotation);
    EXPECT_EQ(view->GetBookmarksPanel().GetSnapbackBookmark()->rotation, before);

    // A group is no place to go.
    Click(ItemAt({0}));
    // No jump took place, so the snapback still holds the state from before the Ctrl click.
    EXPECT_EQ(view->GetBookmarksPanel().GetSnapbackBookmark()->rotation, before);

    // A plain click animates. Looked at before the events are pumped: on a
    // busy machine the pumping can outlast the whole animation.
    const wxPoint plain = LabelCentre(ItemAt({0, 1}));
    SendMouse(wxEVT_LEFT_DOWN, plain, true);
    SendMouse(wxEVT_LEFT_UP, plain, false);
    // A transition was started by the release itself, before any pumping.
    EXPECT_NE(scene->GetTransition(), nullptr);
    PumpPending();
    // A plain jump also fills the snapback, here with what the Ctrl jump had shown.
    EXPECT_EQ(view->GetBookmarksPanel().GetSnapbackBookmark()->rotation, BookmarkAt({0, 5}).rotation);

    // Beside the items the selection goes.
    ClickAt(wxPoint(5, tree->GetClientSize().y - 5));
    // The point lies below the last item, so the click hits no item.
    EXPECT_FALSE(tree->GetSelection().IsOk());

    // Enter with Ctrl on the selected bookmark jumps at once.
    tree->SelectItem(ItemAt({0, 4}));
    tree->SetFocus();
    PressKey(tree, GDK_KEY_Return, GDK_CONTROL_MASK);
    // The key arrives through the event loop, so the test waits for the rotation rather than
    // checking it at once.
    EXPECT_TRUE(PumpUntil([&] { return ModelRotation() == BookmarkAt({0, 4}).rotation; }));
    EXPECT_EQ(ModelRotation(), BookmarkAt({0, 4}).rotation);

    // A drag that ends on another bookmark moves the bookmark and goes
    // nowhere.
    const Bookmark* snapback = view->GetBookmarksPanel().GetSnapbackBookmark();
    const Rotation shown = ModelRotation();
    const wxPoint start = LabelCentre(ItemAt({0, 2}));
    const wxPoint end = LabelCentre(ItemAt({0, 5}));
    SendMouse(wxEVT_LEFT_DOWN, start, true);
    // A few small moves with the button down start a drag; the assert confirms it began before the
    // pointer goes to the target.
    for (int step = 1; step <= 4; ++step)
        SendMouse(wxEVT_MOTION, start + wxPoint(0, step), true);
    ASSERT_TRUE(tree->IsDragging());
    SendMouse(wxEVT_MOTION, end, true);
    SendMouse(wxEVT_LEFT_UP, end, false);
    PumpPending();
    // The drop sets moved while AreBookmarksModified stays false, so a move is tracked apart from
    // edits; the write test shows that moved alone is enough to save.
    EXPECT_TRUE(tree->moved);
    // The dragged item lands just before the target. Taking item 2 out shifts Sagittal Right to
    // Left from place 5 to 4, and the dropped item goes in at 4, which pushes the target back to
    // 5.
    EXPECT_EQ(tree->GetItemText(ItemAt({0, 4})), "Horizontal - Dorsal to Ventral");
    EXPECT_EQ(view->GetBookmarksPanel().GetSnapbackBookmark(), snapback);
    EXPECT_EQ(ModelRotation(), shown);
    EXPECT_FALSE(view->GetBookmarksPanel().AreBookmarksModified());
}

TEST_F(BookmarkCommandsTest, DocumentTabClickAppliesAtOnceAndGoBackAnimatesBack)
{
    CCorvaneView* view = OpenBookmarksWindow();
    ASSERT_NE(view, nullptr);
    // Marking in the data view records the mask 0xFFFF.
    frame->GetCommandRoute().Run(kMarkForSnapbackCommand);
    ASSERT_NE(view->GetBookmarksPanel().GetSnapbackBookmark(), nullptr);
    EXPECT_EQ(view->GetBookmarksPanel().GetSnapbackBookmark()->settingsMask, 0xFFFF);

    view->GetDocumentTabs().CreateTab(true, 0);
    // A new document tab takes over from the data view.
    ASSERT_FALSE(view->IsDataViewActive());
    // Even a plain click applies at once here, with no animation.
    Click(ItemAt({0, 3}));
    EXPECT_EQ(ModelRotation(), BookmarkAt({0, 3}).rotation);
    // Behind a document tab only the filter is marked.
    EXPECT_EQ(view->GetBookmarksPanel().GetSnapbackBookmark()->settingsMask, kBookmarkExpressionFilter);

    // Selecting strip tab 0 brings the data view back.
    view->GetDocumentTabs().GetStrip()->SelectTab(0);
    ASSERT_TRUE(view->IsDataViewActive());
    frame->GetCommandRoute().Run(kMarkForSnapbackCommand);
    const Rotation marked = view->GetBookmarksPanel().GetSnapbackBookmark()->rotation;
    Click(ItemAt({0, 0}), false, true);
    // Go Back returns to the state marked just before the Ctrl jump, and animates on the way.
    ASSERT_TRUE(frame->GetCommandRoute().Run(kGoBackCommand));
    EXPECT_NE(view->GetSceneRenderer()->GetTransition(), nullptr);
    EXPECT_TRUE(PumpUntil([&] { return ModelRotation() == marked; }));
}

TEST_F(BookmarkCommandsTest, RenameTakesOnlyANewNonEmptyTextAndDeleteTakesTheSubtree)
{
    CCorvaneView* view = OpenBookmarksWindow();
    ASSERT_NE(view, nullptr);
    struct Case
    {
        std::vector<int> item;
        const char* text;
        bool cancelled;
        const char* expected;
        bool modified;
    };
    // Modified never resets within this loop, so order matters. The first three cases leave the
    // text as it was and stay unmodified; from the group rename on, each case sees true. The last
    // text goes through FromUTF8 and utf8_string, so it is compared byte for byte.
    const Case cases[] = {
        {{0, 0}, "Coronal - Caudal to Rostral", false, "Coronal - Caudal to Rostral", false},
        {{0, 0}, "", false, "Coronal - Caudal to Rostral", false},
        {{0, 0}, "Front", true, "Coronal - Caudal to Rostral", false},
        {{0}, "views", false, "views", true},
        {{0, 0}, "Front \xc3\xa9", false, "Front \xc3\xa9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(SendTreeEvent(wxEVT_TREE_END_LABEL_EDIT, ItemAt(c.item), wxString::FromUTF8(c.text), c.cancelled));
        EXPECT_EQ(tree->GetItemText(ItemAt(c.item)).utf8_string(), c.expected);
        // Groups carry no Bookmark, so the name check runs only for bookmarks.
        if (const Bookmark* bookmark = GetItemBookmark(*tree, ItemAt(c.item))) {
            EXPECT_EQ(bookmark->name, c.expected);
        }
        EXPECT_EQ(view->GetBookmarksPanel().AreBookmarksModified(), c.modified);
    }

    // The menu's Rename puts the item into label editing.
    menuAnswer = BookmarksPanel::kRenameBookmarkCommand;
    // A right click selects the item before the menu runs, and Rename then opens an edit control
    // holding the current text.
    SendTreeEvent(wxEVT_TREE_ITEM_RIGHT_CLICK, ItemAt({0, 2}));
    EXPECT_EQ(menuCalls, 1);
    EXPECT_EQ(tree->GetSelection(), ItemAt({0, 2}));
    ASSERT_NE(tree->GetEditControl(), nullptr);
    EXPECT_EQ(tree->GetEditControl()->GetValue(), "Horizontal - Dorsal to Ventral");
    // Cancelled, so the label stays as it was.
    tree->EndEditLabel(ItemAt({0, 2}), true);
    PumpPending();

    // Delete takes the item with its subtree and the bookmarks they own;
    // without an item there is no menu.
    SendTreeEvent(wxEVT_TREE_ITEM_RIGHT_CLICK, wxTreeItemId());
    // An invalid item reaches no menu, so the count stays at one.
    EXPECT_EQ(menuCalls, 1);
    menuAnswer = BookmarksPanel::kDeleteBookmarkCommand;
    SendTreeEvent(wxEVT_TREE_ITEM_RIGHT_CLICK, ItemAt({0, 1}));
    // Only the one bookmark goes.
    EXPECT_EQ(Texts().size(), kViews.size() - 1);
    SendTreeEvent(wxEVT_TREE_ITEM_RIGHT_CLICK, ItemAt({0}));
    // Deleting the group takes its five remaining bookmarks with it, which leaves nothing.
    EXPECT_TRUE(Texts().empty());
    // Rename, then the two deletes.
    EXPECT_EQ(menuCalls, 3);
}

TEST_F(BookmarkCommandsTest, ABookmarkAddedInOneWindowShowsInTheNext)
{
    // Looking changes nothing: no file is written.
    ASSERT_NE(OpenBookmarksWindow(), nullptr);
    CloseWindow();
    // Only opening and closing, with no change, so no file appears.
    EXPECT_FALSE(fs::exists(UserFile()));

    // Only collapsing a group is a change worth keeping.
    CCorvaneView* view = OpenBookmarksWindow();
    ASSERT_NE(view, nullptr);
    tree->Collapse(ItemAt({0}));
    // The collapse alone marks the bookmarks modified.
    EXPECT_TRUE(view->GetBookmarksPanel().AreBookmarksModified());
    tree->Unselect();
    // With no selection the new bookmark goes to the top level, after Views.
    frame->GetCommandRoute().Run(kNewBookmarkCommand);
    CloseWindow();
    ASSERT_TRUE(fs::exists(UserFile()));

    view = OpenBookmarksWindow();
    ASSERT_NE(view, nullptr);
    std::vector<std::string> expected = kViews;
    expected.push_back("Mine");
    EXPECT_EQ(Texts(), expected);
    // The reopened window reads back the collapsed state, the new item and its mask, and starts
    // unmodified.
    EXPECT_FALSE(tree->IsExpanded(ItemAt({0})));
    EXPECT_EQ(BookmarkAt({1}).settingsMask, kBookmarkZoom | kBookmarkViewAngle);
    EXPECT_FALSE(view->GetBookmarksPanel().AreBookmarksModified());
}

TEST_F(BookmarkCommandsTest, BookmarksAreWrittenOnceAfterAChangeOrAMove)
{
    CCorvaneView* view = OpenBookmarksWindow();
    ASSERT_NE(view, nullptr);
    // Nothing was edited, yet setting moved is enough to make the release write the file.
    tree->moved = true;
    view->GetBookmarksPanel().SaveAndReleaseBookmarks();
    ASSERT_TRUE(fs::exists(UserFile()));
    // The release empties the tree, clears the modified state and sets the content choice back to
    // 0xFFFF.
    EXPECT_TRUE(Texts().empty());
    EXPECT_FALSE(view->GetBookmarksPanel().AreBookmarksModified());
    EXPECT_EQ(view->GetBookmarksPanel().GetBookmarkContentChoice(), 0xFFFF);

    // Closing after the release writes no emptied tree over the file.
    const std::string written = ReadWholeFile(UserFile());
    CloseWindow();
    EXPECT_EQ(ReadWholeFile(UserFile()), written);
    // The file written before the close still holds the full built-in tree.
    EXPECT_NE(written.find("Sagittal - Right to Left"), std::string::npos);
}

}
