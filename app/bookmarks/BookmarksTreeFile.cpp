/*
 * Connects the wx tree control to the bookmarks file code, which sees the tree only through two
 * interfaces. Reading goes through BookmarksTreeAdapter, which the reader calls to append groups
 * and bookmarks and which can delete the top-level items it added. Writing goes through
 * WxBookmarksTree, which the writer walks from the hidden root down. On both sides a handle is the
 * raw id of a wxTreeItemId, so it is good only while its item exists. The file also builds the
 * texts the user is shown after loading and after a failed save.
 */
#include "app/bookmarks/BookmarksTreeFile.h"

#include "app/bookmarks/BookmarksNotices.h"
#include "atlas/Atlas.h"
#include "core/Folders.h"
#include "core/TextHelpers.h"
#include "data/BookmarksFile.h"
#include "data/BrainExpressionModel.h"

#include <wx/treectrl.h>

#include <filesystem>

namespace {

// Handles are const pointers, while wxTreeItemId takes a mutable one; the cast only rewraps the
// same id.
wxTreeItemId ItemOf(BookmarksTree::Item item)
{
    return wxTreeItemId(const_cast<void*>(item));
}

wxTreeItemId Place(wxTreeCtrl& tree, const wxTreeItemId& parent, const wxTreeItemId& previous, const wxString& text,
                   int image, wxTreeItemData* data)
{
    if (previous.IsOk())
        return tree.InsertItem(parent, previous, text, image, image, data);
    return tree.AppendItem(parent, text, image, image, data);
}

}

Bookmark* GetItemBookmark(const wxTreeCtrl& tree, const wxTreeItemId& item)
{
    if (!item.IsOk())
        return nullptr;
    auto* data = dynamic_cast<BookmarkItemData*>(tree.GetItemData(item));
    return data ? &data->bookmark : nullptr;
}

wxTreeItemId GetBookmarksRoot(wxTreeCtrl& tree)
{
    wxTreeItemId root = tree.GetRootItem();
    return root.IsOk() ? root : tree.AddRoot(wxEmptyString);
}

wxTreeItemId InsertGroupItem(wxTreeCtrl& tree, const wxTreeItemId& parent, const wxTreeItemId& previous,
                             const std::string& name, bool expanded)
{
    // A group carries no item data, and that is how GetItemBookmark, and the drag tree's HasData,
    // tell it from a bookmark.
    wxTreeItemId item = Place(tree, parent, previous, wxString(Utf8ToWide(name)), kBookmarkGroupImage, nullptr);
    if (expanded) {
        // The tree expands only an item with a button; the group's children
        // may come later, or never.
        tree.SetItemHasChildren(item, true);
        tree.Expand(item);
    }
    return item;
}

wxTreeItemId InsertBookmarkItem(wxTreeCtrl& tree, const wxTreeItemId& parent, const wxTreeItemId& previous,
                                const Bookmark& bookmark)
{
    // The tree owns this new copy and deletes it with the item, so the caller's bookmark need not
    // outlive the call.
    return Place(tree, parent, previous, wxString(Utf8ToWide(bookmark.GetName())), kBookmarkImage,
                 new BookmarkItemData(bookmark));
}

BookmarksIOAdapter::Handle BookmarksTreeAdapter::AddGroup(const char* name, bool expanded, Handle parent)
{
    // The reader never names a previous item, so each item lands after its earlier siblings and
    // file order is kept.
    return Added(InsertGroupItem(tree, ParentItem(parent), wxTreeItemId(), name, expanded), parent);
}

BookmarksIOAdapter::Handle BookmarksTreeAdapter::AddBookmark(const Bookmark& bookmark, Handle parent)
{
    return Added(InsertBookmarkItem(tree, ParentItem(parent), wxTreeItemId(), bookmark), parent);
}

void BookmarksTreeAdapter::RemoveAdded()
{
    // Only top-level items are recorded, because deleting one also deletes its subtree and the
    // bookmarks that subtree owns. Clearing the list makes a second call do nothing.
    for (const wxTreeItemId& item : topLevelAdded)
        tree.Delete(item);
    topLevelAdded.clear();
}

wxTreeItemId BookmarksTreeAdapter::ParentItem(Handle parent)
{
    // A null handle means the top level. Asking for it creates the hidden root on the first insert
    // into an empty tree.
    return parent ? wxTreeItemId(parent) : GetBookmarksRoot(tree);
}

BookmarksIOAdapter::Handle BookmarksTreeAdapter::Added(const wxTreeItemId& item, Handle parent)
{
    if (!parent)
        topLevelAdded.push_back(item);
    return item.GetID();
}

std::vector<BookmarksTree::Item> WxBookmarksTree::GetChildren(Item parent) const
{
    std::vector<Item> children;
    // A tree without a root yet has no children; this is not an error.
    const wxTreeItemId parentItem = parent ? ItemOf(parent) : tree.GetRootItem();
    if (!parentItem.IsOk())
        return children;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(parentItem, cookie); child.IsOk();
         child = tree.GetNextChild(parentItem, cookie))
        children.push_back(child.GetID());
    return children;
}

const Bookmark* WxBookmarksTree::GetBookmark(Item item) const
{
    return GetItemBookmark(tree, ItemOf(item));
}

std::string WxBookmarksTree::GetGroupName(Item item) const
{
    // A group's name exists only as its item text, which is wide; the writer gets it as UTF-8.
    return WideToUtf8(tree.GetItemText(ItemOf(item)).ToStdWstring());
}

bool WxBookmarksTree::IsExpanded(Item item) const
{
    return tree.IsExpanded(ItemOf(item));
}

const ViewRotations& BuiltInViewRotations()
{
    // Built on the first call; every later call returns the same object.
    static const ViewRotations rotations = {{
        {0, 0.707107f, 0, 0.707107f},
        {0, -0.707107f, 0, 0.707107f},
        {-0.707107f, 0, 0, 0.707107f},
        {0.707107f, 0, 0, 0.707107f},
        {0, 0, 0, 1},
        {0, 1, 0, 0},
    }};
    return rotations;
}

void InsertDefaultBookmarks(wxTreeCtrl& tree)
{
    BookmarksTreeAdapter adapter(tree);
    InsertDefaultBookmarks(&adapter, BuiltInViewRotations());
}

LoadedBookmarks LoadBookmarks(wxTreeCtrl& tree, const BrainOntology* ontology, const BookmarksFolders& folders)
{
    BookmarksTreeAdapter adapter(tree);
    // Each time the reader calls this callback, every top-level item inserted so far is deleted,
    // so a source that fails partway leaves nothing behind.
    return LoadBookmarks(&adapter, ontology, BuiltInViewRotations(), [&adapter] { adapter.RemoveAdded(); }, folders);
}

void LoadBookmarks(BrainExpressionModel* model, wxTreeCtrl& tree)
{
    // No model, or a model without an atlas, loads with a null ontology.
    Atlas* atlas = model ? model->GetAtlas() : nullptr;
    const std::string text = LoadedBookmarksMessage(LoadBookmarks(tree, atlas ? atlas->GetOntology() : nullptr));
    if (text.empty())
        return;
    // Once the window stands. A file that failed is mostly no longer where
    // the next window looks; one that could not be moved is found again.
    tree.CallAfter([text] { TellAboutLoadedBookmarks(text); });
}

std::string LoadedBookmarksMessage(const LoadedBookmarks& loaded)
{
    // For example, with path "B" and unreadableKeptAs "K", the result is "…loaded from their
    // backup "B". The unreadable file was kept as "K"."
    if (loaded.source == BookmarksSource::Backup) {
        std::string text = "Your bookmarks could not be read, so they were loaded from their backup \"" + loaded.path
                           + "\".";
        if (!loaded.unreadableKeptAs.empty())
            text += " The unreadable file was kept as \"" + loaded.unreadableKeptAs + "\".";
        else if (!loaded.unreadableLeftAt.empty())
            text += " The unreadable file \"" + loaded.unreadableLeftAt + "\" was left unchanged.";
        return text;
    }
    if (!loaded.unreadableLeftAt.empty() || !loaded.unreadableBackupLeftAt.empty()) {
        // Each name is formed from whichever of its kept-as and left-at paths is filled. Naming a
        // backup switches to the message about both files.
        const std::string file = loaded.unreadableKeptAs + loaded.unreadableLeftAt;
        const std::string backup = loaded.unreadableBackupKeptAs + loaded.unreadableBackupLeftAt;
        if (!backup.empty())
            return "Neither your bookmarks nor their backup could be read. The files \"" + file + "\" and \"" + backup
                   + "\" were left unchanged; the built-in views are shown instead.";
        return "Your bookmarks could not be read. The file \"" + file
               + "\" was left unchanged; the built-in views are shown instead.";
    }
    // Reaching this line means no file was left in place. If nothing was kept aside either, the
    // empty result stops LoadBookmarks(model, tree) from telling the user anything.
    if (loaded.unreadableKeptAs.empty())
        return {};
    if (!loaded.unreadableBackupKeptAs.empty())
        return "Neither your bookmarks nor their backup could be read. They were kept as \"" + loaded.unreadableKeptAs
               + "\" and \"" + loaded.unreadableBackupKeptAs + "\"; the built-in views are shown instead.";
    // For example, unreadableKeptAs "K" with no kept backup gives "…The file was kept as "K"; the
    // built-in views are shown instead."
    return "Your bookmarks could not be read. The file was kept as \"" + loaded.unreadableKeptAs
           + "\"; the built-in views are shown instead.";
}

bool SaveBookmarks(wxTreeCtrl& tree, const BrainOntology* ontology, std::error_code& error)
{
    return SaveBookmarks(WxBookmarksTree(tree), ontology, error);
}

std::string FailedSaveMessage(const std::string& reason)
{
    // The path shown is built from the user data directory and the fixed name Bookmarks.xml; the
    // reason follows it in brackets.
    const std::string file = (std::filesystem::path(GetUserDataDirectory()) / "Bookmarks.xml").string();
    return "Your bookmarks could not be saved to \"" + file + "\" (" + reason
           + "). Changes to your bookmarks will be lost.";
}
