/*
 * The bookmark side of the view: commands for a new bookmark, a new group, marking a snapback and
 * going back, plus the mouse, key and label events of the bookmarks tree. A new bookmark comes
 * from the edit dialog, or from a runner put in its place, and goes where
 * GetBookmarkInsertionPlace says. A left click counts only when its down and up both fall in
 * bookmarks mode with no drag between them. The handlers share the modified and click-pending
 * flags, the snapback bookmark and the last content choice, and SaveAndReleaseBookmarks resets all
 * of them.
 */
#include "app/view/CCorvaneView.h"

#include "app/bookmarks/BookmarksTreeFile.h"
#include "app/bookmarks/CDragDropTreeCtrl.h"
#include "app/bookmarks/EditBookmarkDialog.h"
#include "app/docview/CommandState.h"
#include "app/widgets/GuardedHandler.h"
#include "atlas/Atlas.h"
#include "core/TextHelpers.h"
#include "data/Bookmark.h"
#include "data/BrainExpressionModel.h"
#include "scene/renderer/BrainSceneRenderer.h"

#include <wx/menu.h>
#include <wx/treectrl.h>

#include <exception>

namespace {

constexpr int kNewBookmarkCommand = 32819;
constexpr int kNewGroupCommand = 32820;
constexpr int kMarkForSnapbackCommand = 32822;
constexpr int kGoBackCommand = 32823;

// Every part of the view; the expression filter alone.
constexpr int kEverySetting = 0xFFFF;
// The snapback mask while a document tab, not the Data View, is in front.
constexpr int kFilterOnly = kBookmarkExpressionFilter;

// The name and mask are read even when the dialog is cancelled, because OnNewBookmark keeps the
// mask either way.
CCorvaneView::BookmarkDialogAnswer RunEditBookmarkDialog(wxWindow& parent, int settingsMask, bool documentTabInFront)
{
    EditBookmarkDialog dialog(&parent, settingsMask, documentTabInFront);
    CCorvaneView::BookmarkDialogAnswer answer;
    answer.saved = dialog.ShowModal() == wxID_OK;
    answer.name = dialog.GetBookmarkName();
    answer.settingsMask = dialog.GetSettingsMask();
    return answer;
}

// Maps the popup's choice to the view's rename or delete command; a dismissed menu gives 0, which
// the caller ignores.
int RunBookmarkMenu(wxWindow& tree, const wxPoint& point)
{
    // wx takes no menu item id above 0x7FFF, where the commands lie.
    wxMenu menu;
    menu.Append(wxID_HIGHEST + 1, "&Rename");
    menu.Append(wxID_HIGHEST + 2, "&Delete");
    switch (tree.GetPopupMenuSelectionFromUser(menu, point)) {
    case wxID_HIGHEST + 1:
        return CCorvaneView::kRenameBookmarkCommand;
    case wxID_HIGHEST + 2:
        return CCorvaneView::kDeleteBookmarkCommand;
    default:
        return 0;
    }
}

// One runner for every view, empty until set; an empty runner means the real dialog runs.
CCorvaneView::BookmarkDialogRunner& BookmarkDialog()
{
    static CCorvaneView::BookmarkDialogRunner runner;
    return runner;
}

CCorvaneView::BookmarkMenuRunner& BookmarkMenu()
{
    static CCorvaneView::BookmarkMenuRunner runner;
    return runner;
}

}

// Passing an empty function brings back the real dialog.
void CCorvaneView::SetBookmarkDialogRunner(BookmarkDialogRunner runner)
{
    BookmarkDialog() = std::move(runner);
}

void CCorvaneView::SetBookmarkMenuRunner(BookmarkMenuRunner runner)
{
    BookmarkMenu() = std::move(runner);
}

void CCorvaneView::AddBookmarkCommandHandlers()
{
    // New bookmark and new group are enabled only in bookmarks mode, and Go Back only once a
    // snapback bookmark exists.
    OnCommand(kNewBookmarkCommand, [this](int) { OnNewBookmark(); });
    OnUpdateCommand(kNewBookmarkCommand,
                    [this](int, CommandState& state) { state.Enable(sidePanelMode == kBookmarksMode); });
    OnCommand(kNewGroupCommand, [this](int) { OnNewGroup(); });
    OnUpdateCommand(kNewGroupCommand,
                    [this](int, CommandState& state) { state.Enable(sidePanelMode == kBookmarksMode); });
    OnCommand(kMarkForSnapbackCommand, [this](int) { OnMarkForSnapback(); });
    OnCommand(kGoBackCommand, [this](int) { OnGoBack(); });
    OnUpdateCommand(kGoBackCommand, [this](int, CommandState& state) { state.Enable(snapbackBookmark != nullptr); });
}

void CCorvaneView::BindBookmarksTreeEvents()
{
    // The tree must exist by now; it is used without a check.
    CDragDropTreeCtrl* tree = bookmarksTree;
    tree->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) { OnBookmarksTreeLeftDown(event); });
    tree->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) { OnBookmarksTreeLeftUp(event); });
    tree->Bind(wxEVT_TREE_BEGIN_DRAG, [this](wxTreeEvent& event) {
        // The mouse-up that ends the drag must not count as a click.
        bookmarksClickPending = false;
        event.Skip();
    });
    tree->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK,
               [this](wxTreeEvent& event) { RunGuardedHandler([&] { OnBookmarksTreeRightClick(event); }); });
    tree->Bind(wxEVT_TREE_KEY_DOWN,
               [this](wxTreeEvent& event) { RunGuardedHandler([&] { OnBookmarksTreeKeyDown(event); }); });
    tree->Bind(wxEVT_TREE_END_LABEL_EDIT,
               [this](wxTreeEvent& event) { RunGuardedHandler([&] { OnBookmarksTreeEndLabelEdit(event); }); });
    // The file keeps which groups are open.
    auto expanding = [this](wxTreeEvent& event) {
        bookmarksModified = true;
        event.Skip();
    };
    tree->Bind(wxEVT_TREE_ITEM_EXPANDING, expanding);
    tree->Bind(wxEVT_TREE_ITEM_COLLAPSING, expanding);
}

// With nothing selected, the item goes into the root with no previous item; with a bookmark
// selected, it goes into that bookmark's parent right after it; with a group selected, it goes
// into that group with no previous item.
std::pair<wxTreeItemId, wxTreeItemId> CCorvaneView::GetBookmarkInsertionPlace() const
{
    const wxTreeItemId selected = bookmarksTree->GetSelection();
    if (!selected.IsOk())
        return {GetBookmarksRoot(*bookmarksTree), wxTreeItemId()};
    if (GetItemBookmark(*bookmarksTree, selected))
        return {bookmarksTree->GetItemParent(selected), selected};
    return {selected, wxTreeItemId()};
}

void CCorvaneView::OnNewBookmark()
{
    BrainExpressionModel* model = GetModel();
    if (!bookmarksTree || !model)
        return;
    // A running transition stops, so the state captured holds still.
    model->RequestRefresh();
    const BookmarkDialogRunner& runner = BookmarkDialog();
    // The dialog starts from the last kept choice and is told whether a document tab is in front.
    const BookmarkDialogAnswer answer = runner ? runner(*this, bookmarkContentChoice, IsDocumentTabSelected())
                                               : RunEditBookmarkDialog(*this, bookmarkContentChoice,
                                                                       IsDocumentTabSelected());
    if (answer.saved) {
        const Bookmark bookmark(answer.name.c_str(), answer.settingsMask, model);
        const auto [parent, previous] = GetBookmarkInsertionPlace();
        const wxTreeItemId item = InsertBookmarkItem(*bookmarksTree, parent, previous, bookmark);
        // Selected, so that the next new bookmark goes right after this one.
        bookmarksTree->SelectItem(item);
        bookmarksModified = true;
    }
    // A document tab offers fewer settings: its choice is not kept.
    if (dataViewActive)
        bookmarkContentChoice = answer.settingsMask;
}

void CCorvaneView::OnNewGroup()
{
    if (!bookmarksTree)
        return;
    const auto [parent, previous] = GetBookmarkInsertionPlace();
    const wxTreeItemId item = InsertGroupItem(*bookmarksTree, parent, previous, "New Group", true);
    EditBookmarksTreeLabel(item);
    bookmarksModified = true;
}

void CCorvaneView::OnMarkForSnapback()
{
    BrainExpressionModel* model = GetModel();
    if (!model)
        return;
    // The old snapback is freed before the new one captures the model.
    snapbackBookmark.reset();
    // The whole view state is kept while the Data View is active, and only the expression filter
    // otherwise.
    snapbackBookmark = std::make_unique<Bookmark>("Snapback", dataViewActive ? kEverySetting : kFilterOnly, model);
}

void CCorvaneView::OnGoBack()
{
    if (snapbackBookmark && sceneRenderer)
        sceneRenderer->GoToBookmark(snapbackBookmark.get(), false);
}

void CCorvaneView::EditBookmarksTreeLabel(const wxTreeItemId& item)
{
    // The item is selected and scrolled into view before its label editor opens.
    bookmarksTree->SetFocus();
    bookmarksTree->SelectItem(item);
    bookmarksTree->EnsureVisible(item);
    bookmarksTree->EditLabel(item);
}

void CCorvaneView::OnBookmarksTreeLeftDown(wxMouseEvent& event)
{
    // Outside the bookmarks mode the tree keeps its clicks to itself.
    if (sidePanelMode != kBookmarksMode)
        return;
    // Skipped, so the tree still selects the item or starts a drag.
    bookmarksClickPending = true;
    event.Skip();
}

void CCorvaneView::OnBookmarksTreeLeftUp(wxMouseEvent& event)
{
    // Skipped first, so the tree handles the release whatever follows.
    event.Skip();
    // The end of a drag is a drop, not a click.
    const bool click = bookmarksClickPending && !bookmarksTree->IsDragging();
    bookmarksClickPending = false;
    if (click && sidePanelMode == kBookmarksMode) {
        const wxPoint point = event.GetPosition();
        const bool shift = event.ShiftDown();
        const bool ctrl = event.ControlDown();
        RunGuardedHandler([&] { OnBookmarksTreeClick(point, shift, ctrl); });
    }
}

void CCorvaneView::OnBookmarksTreeClick(const wxPoint& point, bool shift, bool ctrl)
{
    int flags = 0;
    const wxTreeItemId item = bookmarksTree->HitTest(point, flags);
    // A click on blank space or on an item's expand button clears the selection.
    if (!item.IsOk() || !(flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL
                                   | wxTREE_HITTEST_ONITEMSTATEICON))) {
        bookmarksTree->Unselect();
        return;
    }
    Bookmark* bookmark = GetItemBookmark(*bookmarksTree, item);
    // A shift click or a click on a group leaves the selection alone and jumps nowhere.
    if (shift || !bookmark)
        return;
    // Marked before the jump, so Go Back returns to the view as it was.
    OnMarkForSnapback();
    // In the Data View the scene renderer goes to the bookmark, at once when Ctrl is held; with a
    // document tab in front the bookmark is applied straight to the model; otherwise nothing
    // happens.
    if (dataViewActive) {
        if (sceneRenderer)
            sceneRenderer->GoToBookmark(bookmark, ctrl);
    } else if (IsDocumentTabSelected()) {
        bookmark->ApplyTo(GetModel());
    }
}

void CCorvaneView::OnBookmarksTreeRightClick(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk())
        return;
    const BookmarkMenuRunner& runner = BookmarkMenu();
    const int command = runner ? runner(*bookmarksTree, event.GetPoint()) : RunBookmarkMenu(*bookmarksTree,
                                                                                          event.GetPoint());
    if (command == kRenameBookmarkCommand) {
        EditBookmarksTreeLabel(item);
    } else if (command == kDeleteBookmarkCommand) {
        // The data of the item and of all its children is freed before the tree drops them.
        FreeTreeItemData(item);
        bookmarksTree->Delete(item);
        bookmarksModified = true;
    }
}

void CCorvaneView::OnBookmarksTreeKeyDown(wxTreeEvent& event)
{
    // The tree still moves and opens items by the keyboard.
    event.Skip();
    const int key = event.GetKeyCode();
    // Only Return or keypad Enter opens the selected bookmark; Ctrl with it makes the jump
    // immediate.
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER)
        return;
    Bookmark* bookmark = GetItemBookmark(*bookmarksTree, bookmarksTree->GetSelection());
    if (!bookmark)
        return;
    OnMarkForSnapback();
    if (sceneRenderer)
        sceneRenderer->GoToBookmark(bookmark, event.GetKeyEvent().ControlDown());
}

void CCorvaneView::OnBookmarksTreeEndLabelEdit(wxTreeEvent& event)
{
    // The view sets the text itself, so that the bookmark follows it.
    event.Veto();
    const wxTreeItemId item = event.GetItem();
    const wxString text = event.GetLabel();
    // A cancelled edit, an empty label or an unchanged label changes nothing and marks nothing
    // modified; because of the veto, an emptied label keeps its old text.
    if (event.IsEditCancelled() || !item.IsOk() || text.empty() || text == bookmarksTree->GetItemText(item))
        return;
    bookmarksTree->SetItemText(item, text);
    if (Bookmark* bookmark = GetItemBookmark(*bookmarksTree, item))
        bookmark->name = WideToUtf8(text.ToStdWstring());
    bookmarksModified = true;
}

void CCorvaneView::FreeTreeItemData(const wxTreeItemId& item)
{
    if (!bookmarksTree || !item.IsOk())
        return;
    delete bookmarksTree->GetItemData(item);
    // Cleared so that the tree, which deletes item data itself, finds nothing left to delete a
    // second time.
    bookmarksTree->SetItemData(item, nullptr);
    wxTreeItemIdValue cookie;
    // Recurses depth first, so the whole subtree under the item is freed.
    for (wxTreeItemId child = bookmarksTree->GetFirstChild(item, cookie); child.IsOk();
         child = bookmarksTree->GetNextChild(item, cookie))
        FreeTreeItemData(child);
}

void CCorvaneView::SaveAndReleaseBookmarks()
{
    if (bookmarksTree && bookmarksLoaded) {
        // Saved only for a loaded tree, and only when a handler marked it modified or the tree
        // reports a move.
        if (bookmarksModified || bookmarksTree->moved) {
            BrainExpressionModel* model = GetModel();
            Atlas* atlas = model ? model->GetAtlas() : nullptr;
            // This runs while the window goes: a failed save keeps the
            // previous file and stops nothing.
            try {
                // The ontology passed is null when there is no model or no atlas.
                SaveBookmarks(*bookmarksTree, atlas ? atlas->GetOntology() : nullptr);
            } catch (const std::exception&) {
            }
        }
        const wxTreeItemId root = bookmarksTree->GetRootItem();
        if (root.IsOk()) {
            FreeTreeItemData(root);
            // Items without their bookmarks would read as groups.
            bookmarksTree->DeleteChildren(root);
        }
    }
    // Reset even when nothing was loaded, so the next build starts from a clean state.
    bookmarksLoaded = false;
    bookmarksModified = false;
    bookmarksClickPending = false;
    // The snapback may point into the atlas that goes with the children.
    snapbackBookmark.reset();
    bookmarkContentChoice = kEverySetting;
}
