#pragma once

#include "data/Bookmark.h"
#include "data/BookmarksIOAdapter.h"
#include "data/BookmarksLoading.h"
#include "data/BookmarksTree.h"

#include <wx/treebase.h>

#include <string>
#include <system_error>
#include <vector>

class BrainExpressionModel;
class BrainOntology;
class wxTreeCtrl;

// The bookmarks tree of an atlas window holds groups, items without data
// that may nest, and bookmarks, items that own a copy of their Bookmark. The
// top level is the children of the tree's hidden root.

// Images of the tree's image list.
constexpr int kBookmarkGroupImage = 0;
constexpr int kBookmarkImage = 1;

// The data of a bookmark item: the tree deletes it, and the bookmark with
// it, when the item goes.
class BookmarkItemData : public wxTreeItemData
{
public:
    explicit BookmarkItemData(const Bookmark& bookmark) : bookmark(bookmark) {}

    Bookmark bookmark;
};

// The bookmark the item owns; null for a group (or an invalid item).
Bookmark* GetItemBookmark(const wxTreeCtrl& tree, const wxTreeItemId& item);

// The parent of the top-level items, made when the tree has none yet.
wxTreeItemId GetBookmarksRoot(wxTreeCtrl& tree);

// A group item after `previous` under the parent (at the end when `previous`
// is invalid). An expanded group stays expanded also while it has no
// children.
wxTreeItemId InsertGroupItem(wxTreeCtrl& tree, const wxTreeItemId& parent, const wxTreeItemId& previous,
                             const std::string& name, bool expanded);
// A bookmark item owning a copy of the bookmark, placed as InsertGroupItem
// places a group.
wxTreeItemId InsertBookmarkItem(wxTreeCtrl& tree, const wxTreeItemId& parent, const wxTreeItemId& previous,
                                const Bookmark& bookmark);

// Inserts what the bookmarks file reader hands over at the end of the
// parent; a null parent is the top level. Keeps the top-level items it
// inserted, so that a failed read can take them back.
class BookmarksTreeAdapter : public BookmarksIOAdapter
{
public:
    explicit BookmarksTreeAdapter(wxTreeCtrl& tree) : tree(tree) {}

    Handle AddGroup(const char* name, bool expanded, Handle parent) override;
    Handle AddBookmark(const Bookmark& bookmark, Handle parent) override;
    // Deletes every item inserted so far, with the bookmarks they own.
    void RemoveAdded();

private:
    wxTreeItemId ParentItem(Handle parent);
    Handle Added(const wxTreeItemId& item, Handle parent);

    wxTreeCtrl& tree;
    std::vector<wxTreeItemId> topLevelAdded;
};

// The tree as the bookmarks file writer walks it.
class WxBookmarksTree : public BookmarksTree
{
public:
    explicit WxBookmarksTree(wxTreeCtrl& tree) : tree(tree) {}

    std::vector<Item> GetChildren(Item parent) const override;
    const Bookmark* GetBookmark(Item item) const override;
    std::string GetGroupName(Item item) const override;
    bool IsExpanded(Item item) const override;

private:
    wxTreeCtrl& tree;
};

// The rotations of the six built-in views.
const ViewRotations& BuiltInViewRotations();

// The group "Views" at the end of the top level.
void InsertDefaultBookmarks(wxTreeCtrl& tree);

// Fills the empty tree from the user's bookmarks file, the file older
// releases kept, the program's default file or the built-in views; a user's
// file that cannot be read is moved aside, where the folder allows, and its
// backup read instead, and any other file that cannot be read or moved gives
// the built-in views, without a word to the user.
LoadedBookmarks LoadBookmarks(wxTreeCtrl& tree, const BrainOntology* ontology,
                              const BookmarksFolders& folders = BookmarksFolders::OfThisProgram());
// With the ontology of the model's atlas; what became of a user's file that
// could not be read is told to the user once the window stands, once in the
// run.
void LoadBookmarks(BrainExpressionModel* model, wxTreeCtrl& tree);
// What the user is told about the loaded bookmarks: where a file that could
// not be read was kept, or that it was left as it was, and where the
// bookmarks came from instead; empty when there is nothing to tell.
std::string LoadedBookmarksMessage(const LoadedBookmarks& loaded);

// Writes the whole tree as the user's bookmarks file; false, with the
// previous file kept and the system's reason in `error`, when that fails.
bool SaveBookmarks(wxTreeCtrl& tree, const BrainOntology* ontology, std::error_code& error);
// What the user is told when the bookmarks could not be saved, and why.
std::string FailedSaveMessage(const std::string& reason);
