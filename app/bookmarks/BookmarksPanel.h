#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

class Bookmark;
class BookmarksPanelHost;
class CDragDropTreeCtrl;
class wxMouseEvent;
class wxPoint;
class wxTreeEvent;
class wxTreeItemId;
class wxWindow;

// The bookmarks tree of an atlas window with its commands: New Bookmark, New
// Group, Mark for Snapback and Go Back, clicks and keys that play a
// bookmark, renaming and deleting. Keeps whether the tree holds what was
// loaded and whether it changed since, and writes it back when it goes.
class BookmarksPanel
{
public:
    explicit BookmarksPanel(BookmarksPanelHost& host);
    ~BookmarksPanel();

    // The tree, hidden, as a child of the host's window, filled from the
    // bookmarks file of the host's atlas; what it holds counts as unchanged.
    void CreateTree(int id);
    void DestroyTree();
    // Null before CreateTree and after DestroyTree.
    CDragDropTreeCtrl* GetTree() const { return tree; }

    void OnNewBookmark();
    void OnNewGroup();
    void OnMarkForSnapback();
    void OnGoBack();
    // Writes the bookmarks file when the tree was changed, then frees the
    // bookmarks the items own and leaves the tree empty; the snapback goes
    // too, as it may point into the atlas. The first save of the run that
    // fails is told to the user. Runs before the children go, and before the
    // program ends without closing its windows; a second call writes
    // nothing.
    void SaveAndReleaseBookmarks();
    // Null before the first Mark for Snapback.
    const Bookmark* GetSnapbackBookmark() const { return snapbackBookmark.get(); }
    int GetBookmarkContentChoice() const { return bookmarkContentChoice; }
    bool AreBookmarksModified() const { return bookmarksModified; }

    // What the bookmark dialog answered: Save or not, the name (UTF-8) and
    // the settings mask as its boxes last stood, also after Cancel.
    struct BookmarkDialogAnswer
    {
        bool saved = false;
        std::string name;
        int settingsMask = 0;
    };
    using BookmarkDialogRunner =
        std::function<BookmarkDialogAnswer(wxWindow& parent, int settingsMask, bool documentTabInFront)>;
    // Shows the bookmark menu at the point of the tree; the command chosen
    // (kRenameBookmarkCommand, kDeleteBookmarkCommand), 0 for none.
    using BookmarkMenuRunner = std::function<int(wxWindow& tree, const wxPoint& point)>;
    static constexpr int kRenameBookmarkCommand = 64000;
    static constexpr int kDeleteBookmarkCommand = 64001;
    // Null puts the real dialog or menu back.
    static void SetBookmarkDialogRunner(BookmarkDialogRunner runner);
    static void SetBookmarkMenuRunner(BookmarkMenuRunner runner);

private:
    void BindTreeEvents();
    // Where New Bookmark and New Group put their item: the parent and the
    // item to follow (invalid: at the end).
    std::pair<wxTreeItemId, wxTreeItemId> GetBookmarkInsertionPlace() const;
    void OnTreeLeftDown(wxMouseEvent& event);
    void OnTreeLeftUp(wxMouseEvent& event);
    void OnTreeClick(const wxPoint& point, bool shift, bool ctrl);
    void OnTreeRightClick(wxTreeEvent& event);
    void OnTreeKeyDown(wxTreeEvent& event);
    void OnTreeEndLabelEdit(wxTreeEvent& event);
    void EditTreeLabel(const wxTreeItemId& item);
    // The item's bookmark and those of its subtree.
    void FreeTreeItemData(const wxTreeItemId& item);

    BookmarksPanelHost& host;
    CDragDropTreeCtrl* tree = nullptr;
    std::unique_ptr<Bookmark> snapbackBookmark;
    // Set while the tree holds what was loaded: only then is it saved.
    bool bookmarksLoaded = false;
    // A left button went down on the tree and no drag has begun since.
    bool bookmarksClickPending = false;
    // The settings the bookmark dialog offers next.
    int bookmarkContentChoice = 14;
    bool bookmarksModified = false;
};
