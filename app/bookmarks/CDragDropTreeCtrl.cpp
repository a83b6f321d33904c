/*
 * Gives a tree control its own drag and drop of items, driven by mouse events instead of the
 * tree's built-in drag. A begin-drag on the item the button went down on creates a drag image.
 * Each mouse move then asks the drop rules for the highlight, the insertion mark and the target,
 * repaints them around the image, and restarts the auto-scroll, which the timer ticks through
 * DragDropTreeScrollTarget. On release the rules give a destination, and the item is moved by
 * copying its subtree there, handing over each item's data, and deleting the original. dragging,
 * dragImage, draggedItem and pointer hold the drag's shared state, and EndDrag resets it.
 */
#include "app/bookmarks/CDragDropTreeCtrl.h"

#include "app/bookmarks/DragAutoScroll.h"
#include "app/bookmarks/TreeDropRules.h"
#include "app/widgets/GuardedHandler.h"

#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/overlay.h>
#include <wx/timer.h>

#include <algorithm>

namespace {

// The wxEVT_TIMER handler is bound to this id, so only the drag timer's ticks reach the
// auto-scroll.
constexpr int kDragTimerId = 1;

wxTreeItemId ItemOfNode(DropTreeNode node)
{
    return wxTreeItemId(const_cast<void*>(node));
}

// Shows the tree to the drop rules with raw item ids as nodes, so an invalid item comes back as a
// null node. HasData is true for bookmark items, which carry data, and false for groups, which do
// not.
class TreeCtrlDropTree : public DropTree
{
public:
    explicit TreeCtrlDropTree(const wxTreeCtrl& tree) : tree(tree) {}

    DropTreeNode Root() const override { return tree.GetRootItem().GetID(); }
    DropTreeNode Parent(DropTreeNode node) const override { return tree.GetItemParent(ItemOfNode(node)).GetID(); }
    DropTreeNode PreviousSibling(DropTreeNode node) const override
    {
        return tree.GetPrevSibling(ItemOfNode(node)).GetID();
    }
    DropTreeNode FirstChild(DropTreeNode node) const override
    {
        wxTreeItemIdValue cookie;
        return tree.GetFirstChild(ItemOfNode(node), cookie).GetID();
    }
    DropTreeNode LastChild(DropTreeNode node) const override { return tree.GetLastChild(ItemOfNode(node)).GetID(); }
    bool HasData(DropTreeNode node) const override { return tree.GetItemData(ItemOfNode(node)) != nullptr; }

private:
    const wxTreeCtrl& tree;
};

// Below the last row the tree shows; 0 for a tree without rows.
int BottomOfRows(const wxTreeCtrl& tree)
{
    wxTreeItemId last = tree.GetRootItem();
    if (!last.IsOk())
        return 0;
    // Walks down along last children while each one is expanded, ending at the last row shown. For
    // example, if the root's last child is an expanded group whose last child is a bookmark, the
    // result is that bookmark's row; a collapsed group ends the walk at the group.
    for (wxTreeItemId next = tree.GetLastChild(last); next.IsOk() && tree.IsExpanded(last); next = tree.GetLastChild(last))
        last = next;
    wxRect row;
    // An item the tree gives no rectangle for counts as 0.
    return tree.GetBoundingRect(last, row) ? row.y + row.height : 0;
}

// The tree's hit test of a point in client coordinates. The tree reports
// "nowhere" for any point off the rows; only the space below the last row
// is below the items.
DropHit HitAt(const wxTreeCtrl& tree, const wxPoint& point)
{
    int flags = 0;
    const wxTreeItemId item = tree.HitTest(point, flags);
    DropHit hit;
    hit.item = item.GetID();
    hit.y = point.y;
    wxRect row;
    if (item.IsOk()) {
        if (tree.GetBoundingRect(item, row)) {
            hit.rowTop = row.y;
            hit.rowBottom = row.y + row.height;
        }
        hit.place = (flags & wxTREE_HITTEST_ONITEMICON) ? DropHit::Place::OnItemIcon : DropHit::Place::OnItem;
    } else if ((flags & wxTREE_HITTEST_NOWHERE) && point.y >= BottomOfRows(tree)) {
        hit.place = DropHit::Place::BelowItems;
    }
    return hit;
}

class WxDragTimer : public DragTimer
{
public:
    // The timer is tied to the control and tagged with the id, so its events arrive at the tree
    // under kDragTimerId.
    WxDragTimer(wxEvtHandler* owner, int id) : timer(owner, id) {}

    void Start(int milliseconds) override { timer.Start(milliseconds); }
    void Stop() override { timer.Stop(); }

private:
    wxTimer timer;
};

} // namespace

// The ticks of the drag timer, acting on the tree at the last pointer
// position of the drag.
class DragDropTreeScrollTarget : public DragScrollTarget
{
public:
    explicit DragDropTreeScrollTarget(CDragDropTreeCtrl& tree) : tree(tree) {}

    // pointer is the last position OnMouseMove stored, so ticks act where the pointer rests even
    // when no new mouse events arrive.
    int PointerY() const override { return tree.pointer.y; }
    int ClientHeight() const override { return tree.GetClientSize().y; }

    bool ScrollLine(bool down) override
    {
        const int before = tree.GetViewStart().y;
        tree.RepaintUnderDragFeedback([&] { tree.ScrollLines(down ? LineInScrollUnits() : -LineInScrollUnits()); });
        // Returns whether the view really moved. At the top or bottom of the content the view
        // start stays put, and the result is false.
        return tree.GetViewStart().y != before;
    }

    void UpdateDropTargetAtPointer() override { tree.UpdateDropTarget(tree.pointer); }

    bool ExpandCollapsedItemAtPointer() override
    {
        const wxTreeItemId item = tree.HitTest(tree.pointer);
        // Only an item that has children and is not expanded qualifies. Anything else, including
        // no item at all, leaves the tree as it is and returns false.
        if (!tree.IsCollapsedParent(item))
            return false;
        tree.RepaintUnderDragFeedback([&] { tree.Expand(item); });
        return true;
    }

private:
    // The tree scrolls in small units; the user expects a whole row.
    int LineInScrollUnits() const
    {
        int unit = 0;
        tree.GetScrollPixelsPerUnit(nullptr, &unit);
        wxRect row;
        const wxTreeItemId first = tree.GetFirstVisibleItem();
        if (unit <= 0 || !first.IsOk() || !tree.GetBoundingRect(first, row))
            return 1;
        // Rounds the first visible row's height up to whole scroll units: an 18-pixel row with
        // 5-pixel units gives (18 + 4) / 5 = 4 units. An unknown unit size or no visible row falls
        // back to 1.
        return std::max(1, (row.height + unit - 1) / unit);
    }

    CDragDropTreeCtrl& tree;
};

// autoScroll is handed *timer and *scrollTarget, which are made before it in the list.
CDragDropTreeCtrl::CDragDropTreeCtrl(wxWindow* parent, wxWindowID id, long style)
    : DoubleBufferedTreeCtrl(parent, id, style),
      insertMarkOverlay(std::make_unique<wxOverlay>()),
      timer(std::make_unique<WxDragTimer>(this, kDragTimerId)),
      scrollTarget(std::make_unique<DragDropTreeScrollTarget>(*this)),
      autoScroll(std::make_unique<DragAutoScroll>(*timer, *scrollTarget, initialDelay, edgeBand, repeatInterval))
{
    Bind(wxEVT_TREE_BEGIN_DRAG, [this](wxTreeEvent& event) { RunGuardedHandler([&] { OnBeginDrag(event); }); });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        // The press point lets OnBeginDrag check that the drag starts on the item that was
        // pressed. Skip leaves the press to the tree, which handles selection with it.
        pressPoint = event.GetPosition();
        event.Skip();
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) { RunGuardedHandler([&] { OnMouseMove(event); }); });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) { RunGuardedHandler([&] { OnLButtonUp(event); }); });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CDragDropTreeCtrl::OnCaptureLost, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RunGuardedHandler([this] { autoScroll->Tick(); }); }, kDragTimerId);
}

CDragDropTreeCtrl::~CDragDropTreeCtrl()
{
    // Stops the auto-scroll, then ends a drag image still in use before the members go.
    autoScroll->Stop();
    if (dragImage && dragging)
        dragImage->EndDrag();
}

wxTreeItemId CDragDropTreeCtrl::UpdateDropTarget(const wxPoint& point)
{
    // The feedback is recomputed from the tree and the hit at the point on every call. When the
    // rules report no change, nothing is repainted, and the invalid result makes OnMouseMove show
    // the no-entry cursor.
    const DropFeedback feedback = DropFeedbackAt(TreeCtrlDropTree(*this), draggedItem.GetID(), HitAt(*this, point));
    if (!feedback.changes)
        return wxTreeItemId();
    RepaintUnderDragFeedback([&] {
        SetDropHighlight(ItemOfNode(feedback.highlight));
        insertMarkItem = ItemOfNode(feedback.mark.item);
        insertMarkAfter = feedback.mark.after;
    });
    return ItemOfNode(feedback.target);
}

bool CDragDropTreeCtrl::IsAncestor(const wxTreeItemId& item, const wxTreeItemId& candidate) const
{
    return IsTreeAncestor(TreeCtrlDropTree(*this), item.GetID(), candidate.GetID());
}

void CDragDropTreeCtrl::MoveItem(const wxTreeItemId& item, const wxTreeItemId& parent, const wxTreeItemId& insertAfter)
{
    const TreeCtrlDropTree tree(*this);
    // An invalid insertAfter stands for the first place, because InsertItem then puts the copy
    // before every other child.
    const DropDestination destination{parent.GetID(),
                                      insertAfter.IsOk() ? DropDestination::Place::After : DropDestination::Place::First,
                                      insertAfter.GetID()};
    // Dropping an item where it already stands does nothing: no copy is made and moved is left as
    // it was.
    if (IsMoveInPlace(tree, item.GetID(), destination))
        return;
    // A move into the item's own subtree would delete the copy with the original.
    if (parent == item || IsAncestor(parent, item))
        return;
    // The copy is selected before the original is deleted, so the selection never rests on an item
    // about to go.
    const wxTreeItemId copy = MovedCopy(parent, insertAfter, item);
    SelectItem(copy);
    Delete(item);
    // Records that a drag changed the tree; nothing here clears it.
    moved = true;
}

void CDragDropTreeCtrl::CopyChildren(const wxTreeItemId& newParent, const wxTreeItemId& oldParent)
{
    wxTreeItemIdValue cookie;
    // Each child goes after the new parent's current last child, so order is kept. For the first
    // child, GetLastChild is invalid, so the copy goes first.
    for (wxTreeItemId child = GetFirstChild(oldParent, cookie); child.IsOk(); child = GetNextChild(oldParent, cookie))
        MovedCopy(newParent, GetLastChild(newParent), child);
}

wxTreeItemId CDragDropTreeCtrl::MovedCopy(const wxTreeItemId& newParent, const wxTreeItemId& insertAfter,
                                          const wxTreeItemId& old)
{
    // Only the text, the four images, the data, the subtree and the expanded state carry over.
    const wxTreeItemId copy = InsertItem(newParent, insertAfter, GetItemText(old));
    for (const auto which : {wxTreeItemIcon_Normal, wxTreeItemIcon_Selected, wxTreeItemIcon_Expanded,
                             wxTreeItemIcon_SelectedExpanded})
        SetItemImage(copy, GetItemImage(old, which), which);
    wxTreeItemData* data = GetItemData(old);
    // The data is handed over, not copied: clearing it on the old item stops the later Delete of
    // the original from freeing the bookmark the copy now holds.
    SetItemData(old, nullptr);
    SetItemData(copy, data);
    if (ItemHasChildren(old))
        CopyChildren(copy, old);
    // The tree expands only an item with a button; an empty group has one
    // only when it was given it.
    if (IsExpanded(old)) {
        SetItemHasChildren(copy, true);
        Expand(copy);
    }
    return copy;
}

void CDragDropTreeCtrl::OnBeginDrag(wxTreeEvent& event)
{
    // Not allowing the event keeps the tree's own drag out of the way. The
    // tree reports a drag that starts off the items as one of its current
    // item: only the item the button went down on is dragged.
    if (!dragging && event.GetItem().IsOk() && HitTest(pressPoint) == event.GetItem())
        BeginDrag(event.GetItem(), event.GetPoint());
}

void CDragDropTreeCtrl::BeginDrag(const wxTreeItemId& item, const wxPoint& point)
{
    // An image of an empty text would be an empty bitmap: such an item has
    // no drag image and is not dragged.
    if (GetItemText(item).empty())
        return;
    // wxDragImage::Create takes a non-const item id, hence this copy.
    wxTreeItemId id = item;
    auto image = std::make_unique<wxDragImage>();
    wxRect text;
    if (!image->Create(*this, id) || !GetBoundingRect(item, text, true))
        return;
    // The hot spot is the pointer's offset from the label's top-left corner, so the image stays
    // where the label was grabbed. Any earlier failure returns before the drag state is set, and
    // the unique_ptr frees the image.
    if (!image->BeginDrag(point - text.GetTopLeft(), this))
        return;
    dragImage = std::move(image);
    dragImage->Move(point);
    dragImage->Show();
    pointer = point;
    draggedItem = item;
    dragging = true;
}

void CDragDropTreeCtrl::OnMouseMove(wxMouseEvent& event)
{
    // Skip lets the tree still see the motion.
    event.Skip();
    if (!dragging || !dragImage)
        return;
    pointer = event.GetPosition();
    // Every move stops the auto-scroll, and PointerMoved below starts it again from the new
    // position.
    autoScroll->Stop();
    // The mark is cleared before the target is worked out, so a spot without a mark shows none.
    RepaintUnderDragFeedback([this] { insertMarkItem = wxTreeItemId(); });
    dragImage->Move(pointer);
    const wxTreeItemId target = UpdateDropTarget(pointer);
    SetCursor(target.IsOk() ? wxNullCursor : wxCursor(wxCURSOR_NO_ENTRY));
    // The auto-scroll is told whether the target is a collapsed parent, so a later tick can expand
    // it.
    autoScroll->PointerMoved(pointer.y, IsCollapsedParent(target));
}

void CDragDropTreeCtrl::OnLButtonUp(wxMouseEvent& event)
{
    // The release ends the drag; the tree must not take it for a click.
    if (!dragging || !dragImage) {
        event.Skip();
        return;
    }
    // The image is hidden and its drag ended while it still exists; EndDrag then frees it.
    dragImage->Hide();
    dragImage->EndDrag();
    EndDrag();

    // draggedItem is cleared before the move because the drag is over; the move uses the local
    // copy.
    const wxTreeItemId dragged = draggedItem;
    draggedItem = wxTreeItemId();
    const auto destination = DropDestinationAt(TreeCtrlDropTree(*this), dragged.GetID(), HitAt(*this, event.GetPosition()));
    if (!destination)
        return;
    const wxTreeItemId parent = ItemOfNode(destination->parent);
    switch (destination->place) {
    case DropDestination::Place::After:
        MoveItem(dragged, parent, ItemOfNode(destination->after));
        break;
    case DropDestination::Place::First:
        MoveItem(dragged, parent, wxTreeItemId());
        break;
    case DropDestination::Place::Last:
        // Places the item after the parent's last child. For a parent without children
        // GetLastChild is invalid, so MoveItem puts the item first, which is the only place there
        // is.
        MoveItem(dragged, parent, GetLastChild(parent));
        break;
    }
}

void CDragDropTreeCtrl::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is gone already: the image is taken off without releasing it.
    if (!dragging || !dragImage)
        return;
    dragImage->Hide();
    EndDrag();
    draggedItem = wxTreeItemId();
}

void CDragDropTreeCtrl::EndDrag()
{
    // Repaints the whole control, without erasing the background first, once the feedback is gone.
    Refresh(false);
    autoScroll->Stop();
    dragging = false;
    EraseInsertMark();
    insertMarkItem = wxTreeItemId();
    SetDropHighlight(wxTreeItemId());
    dragImage.reset();
    SetCursor(wxNullCursor);
}

void CDragDropTreeCtrl::SetDropHighlight(const wxTreeItemId& item)
{
    // At most one item carries the drop highlight. Setting the same item again does nothing, and
    // an invalid item only clears the highlight.
    if (dropHighlight == item)
        return;
    if (dropHighlight.IsOk())
        SetItemDropHighlight(dropHighlight, false);
    if (item.IsOk())
        SetItemDropHighlight(item, true);
    dropHighlight = item;
}

template <typename Change>
void CDragDropTreeCtrl::RepaintUnderDragFeedback(Change change)
{
    // The image is hidden and the mark erased before the change. Update then repaints at once, and
    // the mark and image are drawn again on top of the new pixels, so neither is painted into the
    // repaint nor left behind by it.
    if (dragImage)
        dragImage->Hide();
    EraseInsertMark();
    change();
    Update();
    DrawInsertMark();
    if (dragImage)
        dragImage->Show();
}

void CDragDropTreeCtrl::DrawInsertMark()
{
    wxRect row;
    wxRect text;
    if (!insertMarkItem.IsOk() || !GetBoundingRect(insertMarkItem, row) || !GetBoundingRect(insertMarkItem, text, true))
        return;
    // The mark starts at the item's icon, at the item's level.
    int left = text.x;
    int imageWidth = 0;
    int imageHeight = 0;
    if (GetImageList() && GetItemImage(insertMarkItem) >= 0 && GetImageList()->GetSize(0, imageWidth, imageHeight))
        left -= imageWidth;
    const int y = insertMarkAfter ? row.GetBottom() : row.GetTop();
    wxClientDC dc(this);
    wxDCOverlay overlay(*insertMarkOverlay, &dc);
    // Clearing the overlay restores what was under the previous mark before the new one is drawn.
    overlay.Clear();
    dc.SetPen(wxPen(GetForegroundColour(), 2));
    // A 2-pixel line in the foreground colour, running to the right edge of the client area.
    dc.DrawLine(left, y, GetClientSize().x, y);
    insertMarkDrawn = true;
}

void CDragDropTreeCtrl::EraseInsertMark()
{
    if (!insertMarkDrawn)
        return;
    {
        wxClientDC dc(this);
        wxDCOverlay overlay(*insertMarkOverlay, &dc);
        overlay.Clear();
    }
    insertMarkOverlay->Reset();
    insertMarkDrawn = false;
}

bool CDragDropTreeCtrl::IsCollapsedParent(const wxTreeItemId& item) const
{
    return item.IsOk() && ItemHasChildren(item) && !IsExpanded(item);
}
