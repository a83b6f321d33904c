#pragma once

class Bookmark;
class BrainExpressionModel;
class wxWindow;

// What the bookmarks panel asks of the window it sits in.
class BookmarksPanelHost
{
public:
    virtual ~BookmarksPanelHost() = default;

    // The model the window shows; null without one.
    virtual BrainExpressionModel* GetModel() const = 0;
    // The parent of the tree and of the bookmark dialog.
    virtual wxWindow& GetPanelParent() = 0;
    // The side panel shows the bookmarks tree.
    virtual bool AreBookmarksShown() const = 0;
    // The 3-D scene is in front; otherwise a document tab may be.
    virtual bool IsDataViewActive() const = 0;
    virtual bool IsDocumentTabSelected() const = 0;
    // Moves the scene to the bookmark, without the animation when
    // immediate; nothing before the scene exists.
    virtual void GoToBookmark(Bookmark& bookmark, bool immediate) = 0;
};
