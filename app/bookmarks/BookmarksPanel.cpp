/*
 * Runs the bookmarks panel's tree. CreateTree builds and loads it, and the tree's mouse, key and
 * label events turn into bookmark jumps, renames and deletions. SaveAndReleaseBookmarks writes the
 * file when anything changed and frees the bookmarks hung on tree items. The panel tracks changes
 * in bookmarksModified and a click pending between button down and up. It also keeps a snapback
 * bookmark, taken before each jump, for OnGoBack. The dialog and context menu run through
 * replaceable runners and fall back to the real ones when none is set.
 */
#include "app/bookmarks/BookmarksPanel.h"

#include "app/bookmarks/BookmarkTreeImages.h"
#include "app/bookmarks/BookmarksNotices.h"
#include "app/bookmarks/BookmarksPanelHost.h"
#include "app/bookmarks/BookmarksTreeFile.h"
#include "app/bookmarks/CDragDropTreeCtrl.h"
#include "app/bookmarks/EditBookmarkDialog.h"
#include "app/widgets/GuardedHandler.h"
#include "atlas/Atlas.h"
#include "core/TextHelpers.h"
#include "data/Bookmark.h"
#include "data/BrainExpressionModel.h"

#include <wx/menu.h>
#include <wx/treectrl.h>

#include <exception>
#include <string>
#include <system_error>

namespace {

// Every part of the view; the expression filter alone.
constexpr int kEverySetting = 0xFFFF;
constexpr int kFilterOnly = kBookmarkExpressionFilter;

// The name and mask come back even when the dialog is cancelled; OnNewBookmark may keep the mask
// either way.
BookmarksPanel::BookmarkDialogAnswer RunEditBookmarkDialog(wxWindow& parent, int settingsMask, bool documentTabInFront)
{
    EditBookmarkDialog dialog(&parent, settingsMask, documentTabInFront);
    BookmarksPanel::BookmarkDialogAnswer answer;
    answer.saved = dialog.ShowModal() == wxID_OK;
    answer.name = dialog.GetBookmarkName();
    answer.settingsMask = dialog.GetSettingsMask();
    return answer;
}

int RunBookmarkMenu(wxWindow& tree, const wxPoint& point)
{
    // wx takes no menu item id above 0x7FFF, where the commands lie.
    wxMenu menu;
    menu.Append(wxID_HIGHEST + 1, "&Rename");
    menu.Append(wxID_HIGHEST + 2, "&Delete");
    switch (tree.GetPopupMenuSelectionFromUser(menu, point)) {
    case wxID_HIGHEST + 1:
        return BookmarksPanel::kRenameBookmarkCommand;
    case wxID_HIGHEST + 2:
        return BookmarksPanel::kDeleteBookmarkCommand;
    // A dismissed menu, or any other id, gives 0, which matches no command.
    default:
        return 0;
    }
}

// The runners are shared by every panel; while a runner is empty, the real dialog or menu runs.
BookmarksPanel::BookmarkDialogRunner& BookmarkDialog()
{
    static BookmarksPanel::BookmarkDialogRunner runner;
    return runner;
}

BookmarksPanel::BookmarkMenuRunner& BookmarkMenu()
{
    static BookmarksPanel::BookmarkMenuRunner runner;
    return runner;
}

}

void BookmarksPanel::SetBookmarkDialogRunner(BookmarkDialogRunner runner)
{
    BookmarkDialog() = std::move(runner);
}

void BookmarksPanel::SetBookmarkMenuRunner(BookmarkMenuRunner runner)
{
    BookmarkMenu() = std::move(runner);
}

BookmarksPanel::BookmarksPanel(BookmarksPanelHost& host) : host(host)
{
}

BookmarksPanel::~BookmarksPanel() = default;

void BookmarksPanel::CreateTree(int id)
{
    tree = new CDragDropTreeCtrl(&host.GetPanelParent(), id,
                                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxTR_HIDE_ROOT
                                     | wxBORDER_THEME);
    tree->Hide();
    tree->AssignImageList(MakeBookmarkImageList());
    LoadBookmarks(host.GetModel(), *tree);
    // Expanding the loaded groups changed nothing the file does not hold.
    bookmarksModified = false;
    bookmarksLoaded = true;
    // The events are bound only after loading, so the expansions that loading does are not counted
    // as changes.
    BindTreeEvents();
}

void BookmarksPanel::DestroyTree()
{
    if (tree) {
        tree->Destroy();
        // A second call finds no tree and does nothing.
        tree = nullptr;
    }
}

void BookmarksPanel::BindTreeEvents()
{
    tree->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) { OnTreeLeftDown(event); });
    tree->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) { OnTreeLeftUp(event); });
    tree->Bind(wxEVT_TREE_BEGIN_DRAG, [this](wxTreeEvent& event) {
        // A drag cancels the pending click, so the release that ends the drag is not a jump; Skip
        // lets the tree run the drag.
        bookmarksClickPending = false;
        event.Skip();
    });
    tree->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK,
               [this](wxTreeEvent& event) { RunGuardedHandler([&] { OnTreeRightClick(event); }); });
    tree->Bind(wxEVT_TREE_KEY_DOWN,
               [this](wxTreeEvent& event) { RunGuardedHandler([&] { OnTreeKeyDown(event); }); });
    tree->Bind(wxEVT_TREE_END_LABEL_EDIT,
               [this](wxTreeEvent& event) { RunGuardedHandler([&] { OnTreeEndLabelEdit(event); }); });
    // The file keeps which groups are open.
    auto expanding = [this](wxTreeEvent& event) {
        bookmarksModified = true;
        event.Skip();
    };
    tree->Bind(wxEVT_TREE_ITEM_EXPANDING, expanding);
    tree->Bind(wxEVT_TREE_ITEM_COLLAPSING, expanding);
}

// With nothing selected, the place is under the bookmarks root with no previous item. With a
// bookmark selected, it is in the bookmark's parent with that bookmark as the previous item. With
// a group selected, it is inside that group.
std::pair<wxTreeItemId, wxTreeItemId> BookmarksPanel::GetBookmarkInsertionPlace() const
{
    const wxTreeItemId selected = tree->GetSelection();
    if (!selected.IsOk())
        return {GetBookmarksRoot(*tree), wxTreeItemId()};
    if (GetItemBookmark(*tree, selected))
        return {tree->GetItemParent(selected), selected};
    return {selected, wxTreeItemId()};
}

void BookmarksPanel::OnNewBookmark()
{
    BrainExpressionModel* model = host.GetModel();
    if (!tree || !model)
        return;
    // A running transition stops, so the state captured holds still.
    model->RequestRefresh();
    const BookmarkDialogRunner& runner = BookmarkDialog();
    // A set runner stands in for the real dialog; either one gets the last kept content choice and
    // whether a document tab is in front.
    const BookmarkDialogAnswer answer = runner ? runner(host.GetPanelParent(), bookmarkContentChoice, host.IsDocumentTabSelected())
                                               : RunEditBookmarkDialog(host.GetPanelParent(), bookmarkContentChoice,
                                                                       host.IsDocumentTabSelected());
    // Only a saved answer adds a bookmark. The mask below is kept even from a cancelled dialog,
    // but only while the data view is active.
    if (answer.saved) {
        const Bookmark bookmark(answer.name.c_str(), answer.settingsMask, model);
        const auto [parent, previous] = GetBookmarkInsertionPlace();
        const wxTreeItemId item = InsertBookmarkItem(*tree, parent, previous, bookmark);
        tree->SelectItem(item);
        bookmarksModified = true;
    }
    // A document tab offers fewer settings: its choice is not kept.
    if (host.IsDataViewActive())
        bookmarkContentChoice = answer.settingsMask;
}

void BookmarksPanel::OnNewGroup()
{
    if (!tree)
        return;
    const auto [parent, previous] = GetBookmarkInsertionPlace();
    // The group starts as "New Group" and opens at once for renaming.
    const wxTreeItemId item = InsertGroupItem(*tree, parent, previous, "New Group", true);
    EditTreeLabel(item);
    bookmarksModified = true;
}

void BookmarksPanel::OnMarkForSnapback()
{
    BrainExpressionModel* model = host.GetModel();
    if (!model)
        return;
    // The snapback is taken before every jump from the tree, so OnGoBack returns to the view
    // before the latest jump. In the data view it holds every part of the view; elsewhere it holds
    // only the expression filter.
    snapbackBookmark.reset();
    snapbackBookmark = std::make_unique<Bookmark>("Snapback", host.IsDataViewActive() ? kEverySetting : kFilterOnly, model);
}

void BookmarksPanel::OnGoBack()
{
    // The argument is false here, where a click passes the state of the Control key.
    if (snapbackBookmark)
        host.GoToBookmark(*snapbackBookmark, false);
}

void BookmarksPanel::EditTreeLabel(const wxTreeItemId& item)
{
    tree->SetFocus();
    tree->SelectItem(item);
    tree->EnsureVisible(item);
    tree->EditLabel(item);
}

void BookmarksPanel::OnTreeLeftDown(wxMouseEvent& event)
{
    // Outside the bookmarks mode the tree keeps its clicks to itself.
    if (!host.AreBookmarksShown())
        return;
    bookmarksClickPending = true;
    event.Skip();
}

void BookmarksPanel::OnTreeLeftUp(wxMouseEvent& event)
{
    // The release is skipped first, so the tree sees it whatever follows.
    event.Skip();
    // The end of a drag is a drop, not a click.
    const bool click = bookmarksClickPending && !tree->IsDragging();
    bookmarksClickPending = false;
    if (click && host.AreBookmarksShown()) {
        const wxPoint point = event.GetPosition();
        const bool shift = event.ShiftDown();
        const bool ctrl = event.ControlDown();
        RunGuardedHandler([&] { OnTreeClick(point, shift, ctrl); });
    }
}

void BookmarksPanel::OnTreeClick(const wxPoint& point, bool shift, bool ctrl)
{
    int flags = 0;
    // Only a hit on an item's icon, label or state icon counts; a click on blank space, the indent
    // or the expand button clears the selection.
    const wxTreeItemId item = tree->HitTest(point, flags);
    if (!item.IsOk() || !(flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL
                                   | wxTREE_HITTEST_ONITEMSTATEICON))) {
        tree->Unselect();
        return;
    }
    Bookmark* bookmark = GetItemBookmark(*tree, item);
    // Shift-clicks and clicks on groups go no further than the selection. A jump takes the
    // snapback first. In the data view it then visits the bookmark with the Control state, and on
    // a document tab it applies the bookmark to the model. Elsewhere only the mark is taken.
    if (shift || !bookmark)
        return;
    OnMarkForSnapback();
    if (host.IsDataViewActive())
        host.GoToBookmark(*bookmark, ctrl);
    else if (host.IsDocumentTabSelected())
        bookmark->ApplyTo(host.GetModel());
}

void BookmarksPanel::OnTreeRightClick(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk())
        return;
    const BookmarkMenuRunner& runner = BookmarkMenu();
    const int command = runner ? runner(*tree, event.GetPoint()) : RunBookmarkMenu(*tree,
                                                                                          event.GetPoint());
    if (command == kRenameBookmarkCommand) {
        EditTreeLabel(item);
    } else if (command == kDeleteBookmarkCommand) {
        // The bookmarks of the item and its whole subtree are deleted, and their pointers cleared,
        // before the items go.
        FreeTreeItemData(item);
        tree->Delete(item);
        bookmarksModified = true;
    }
}

void BookmarksPanel::OnTreeKeyDown(wxTreeEvent& event)
{
    // The tree still moves and opens items by the keyboard.
    event.Skip();
    const int key = event.GetKeyCode();
    // Return and keypad Enter jump through GoToBookmark whichever view is active, unlike a click.
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER)
        return;
    Bookmark* bookmark = GetItemBookmark(*tree, tree->GetSelection());
    if (!bookmark)
        return;
    OnMarkForSnapback();
    host.GoToBookmark(*bookmark, event.GetKeyEvent().ControlDown());
}

void BookmarksPanel::OnTreeEndLabelEdit(wxTreeEvent& event)
{
    // The view sets the text itself, so that the bookmark follows it.
    event.Veto();
    const wxTreeItemId item = event.GetItem();
    const wxString text = event.GetLabel();
    // Cancelled edits, empty names and unchanged names leave both the tree and the file alone.
    if (event.IsEditCancelled() || !item.IsOk() || text.empty() || text == tree->GetItemText(item))
        return;
    tree->SetItemText(item, text);
    // A group has no bookmark, so only its text changes; a bookmark's name is stored as UTF-8.
    if (Bookmark* bookmark = GetItemBookmark(*tree, item))
        bookmark->name = WideToUtf8(text.ToStdWstring());
    bookmarksModified = true;
}

void BookmarksPanel::FreeTreeItemData(const wxTreeItemId& item)
{
    if (!tree || !item.IsOk())
        return;
    // The pointer is cleared after the delete, so nothing reaches the freed bookmark. Then every
    // child is freed the same way, recursing as deep as the tree goes.
    delete tree->GetItemData(item);
    tree->SetItemData(item, nullptr);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie))
        FreeTreeItemData(child);
}

void BookmarksPanel::SaveAndReleaseBookmarks()
{
    std::string failure;
    if (tree && bookmarksLoaded) {
        // Only a loaded tree is saved, and only when it was edited or when tree->moved is set.
        if (bookmarksModified || tree->moved) {
            BrainExpressionModel* model = host.GetModel();
            Atlas* atlas = model ? model->GetAtlas() : nullptr;
            // This runs while the window goes: a failed save keeps the
            // previous file and stops nothing.
            try {
                std::error_code error;
                // Without an atlas the ontology passed is null. A false result and a throw both
                // become one failure text.
                if (!SaveBookmarks(*tree, atlas ? atlas->GetOntology() : nullptr, error))
                    failure = FailedSaveMessage(error.message());
            } catch (const std::exception& error) {
                failure = FailedSaveMessage(error.what());
            }
        }
        const wxTreeItemId root = tree->GetRootItem();
        if (root.IsOk()) {
            FreeTreeItemData(root);
            // Items without their bookmarks would read as groups.
            tree->DeleteChildren(root);
        }
    }
    // These reset even without a tree, so the next CreateTree starts from cleared flags.
    bookmarksLoaded = false;
    bookmarksModified = false;
    bookmarksClickPending = false;
    // The snapback may point into the atlas that goes with the children.
    snapbackBookmark.reset();
    // The dialog's content choice returns to every part of the view.
    bookmarkContentChoice = kEverySetting;
    // Told only now: the box runs an event loop of its own while the window
    // goes.
    if (!failure.empty())
        TellAboutFailedSave(failure);
}
