#pragma once

#include "app/widgets/DoubleBufferedTreeCtrl.h"

#include <wx/dragimag.h>

#include <memory>

class wxMouseCaptureLostEvent;
class wxMouseEvent;
class wxOverlay;
class wxTreeEvent;
class DragAutoScroll;
class DragScrollTarget;
class DragTimer;

// A tree whose items the user moves by drag and drop: an item with data is
// a leaf (a bookmark), an item without data a container (a group). The top
// level is the children of the (hidden) root item. While dragging, the item
// under the pointer is drop-highlighted and a line marks where the item
// would go; the tree scrolls near its top and bottom edges and expands a
// collapsed item the pointer rests on.
class CDragDropTreeCtrl : public DoubleBufferedTreeCtrl
{
public:
    CDragDropTreeCtrl(wxWindow* parent, wxWindowID id, long style);
    ~CDragDropTreeCtrl() override;

    // Shows the drop highlight and the insert mark for a pointer position in
    // client coordinates; the item that would receive a drop there. Invalid
    // (and nothing changed) over the dragged item or inside it; invalid with
    // no mark below the items of an empty tree.
    wxTreeItemId UpdateDropTarget(const wxPoint& point);
    // True when candidate is the item's parent, or that parent's parent, and
    // so on up to the top level.
    bool IsAncestor(const wxTreeItemId& item, const wxTreeItemId& candidate) const;
    // Moves the item with its subtree under the parent (the root for the top
    // level), right after insertAfter. An invalid insertAfter puts it first;
    // the parent's last child (which may be the item itself) puts it last.
    // Texts, images, item data and expanded states go along; the moved item
    // ends up selected. Dropping it on its own place (insertAfter its
    // previous sibling, or invalid when it is first) changes nothing.
    void MoveItem(const wxTreeItemId& item, const wxTreeItemId& parent, const wxTreeItemId& insertAfter);
    // Copies the subtree below oldParent to the end of newParent's children.
    // The item data moves to the copies: the old items are left without, so
    // deleting them frees nothing twice.
    void CopyChildren(const wxTreeItemId& newParent, const wxTreeItemId& oldParent);

    bool IsDragging() const { return dragging; }

    // Set by every completed move and never cleared: the bookmarks file is
    // written when the window closes.
    bool moved = false;

private:
    friend class DragDropTreeScrollTarget;

    void OnBeginDrag(wxTreeEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLButtonUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    void BeginDrag(const wxTreeItemId& item, const wxPoint& point);
    void EndDrag();
    void SetDropHighlight(const wxTreeItemId& item);
    // Runs a change of the tree's pixels with the drag image and the insert
    // mark off the window, and puts them back over the repainted tree.
    template <typename Change>
    void RepaintUnderDragFeedback(Change change);
    void DrawInsertMark();
    void EraseInsertMark();
    bool IsCollapsedParent(const wxTreeItemId& item) const;
    wxTreeItemId MovedCopy(const wxTreeItemId& newParent, const wxTreeItemId& insertAfter, const wxTreeItemId& old);

    const int initialDelay = 500;
    const int edgeBand = 10;
    const int repeatInterval = 200;
    bool dragging = false;
    std::unique_ptr<wxDragImage> dragImage;
    wxTreeItemId draggedItem;
    wxTreeItemId dropHighlight;
    wxTreeItemId insertMarkItem;
    bool insertMarkAfter = false;
    bool insertMarkDrawn = false;
    std::unique_ptr<wxOverlay> insertMarkOverlay;
    // Where the left button last went down, and where the last pointer move
    // of the drag was, for the timer's ticks.
    wxPoint pressPoint;
    wxPoint pointer;
    std::unique_ptr<DragTimer> timer;
    std::unique_ptr<DragScrollTarget> scrollTarget;
    std::unique_ptr<DragAutoScroll> autoScroll;
};
