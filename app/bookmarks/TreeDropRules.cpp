/*
 * Implements the drop rules over the abstract DropTree. DropFeedbackAt turns a hit into the
 * highlight, the insert mark and the target shown while dragging. DropDestinationAt turns the same
 * hit into the parent and position a release moves to. IsMoveInPlace tells when that destination
 * is where the node already stands. Both hit functions first reject the dragged node and its
 * descendants, so a node never lands in its own subtree.
 */
#include "app/bookmarks/TreeDropRules.h"

namespace {

bool IsInsideDragged(const DropTree& tree, DropTreeNode dragged, DropTreeNode node)
{
    // A hit on no item is never inside the dragged one.
    return node && (node == dragged || IsTreeAncestor(tree, node, dragged));
}

bool IsBelowMiddle(const DropHit& hit)
{
    // Integer halving: with rowTop 20 and rowBottom 40 the middle is 30, so y = 30 is the upper
    // half and y = 31 the lower.
    return hit.y > hit.rowTop + (hit.rowBottom - hit.rowTop) / 2;
}

DropTreeNode LastTopLevel(const DropTree& tree)
{
    return tree.Root() ? tree.LastChild(tree.Root()) : nullptr;
}

} // namespace

bool IsTreeAncestor(const DropTree& tree, DropTreeNode node, DropTreeNode candidate)
{
    if (!node || !candidate)
        return false;
    // The walk stops at the root, so the root never counts as an ancestor and a top-level node has
    // none.
    for (DropTreeNode parent = tree.Parent(node); parent && parent != tree.Root(); parent = tree.Parent(parent)) {
        if (parent == candidate)
            return true;
    }
    return false;
}

DropFeedback DropFeedbackAt(const DropTree& tree, DropTreeNode dragged, const DropHit& hit)
{
    DropFeedback feedback;
    if (IsInsideDragged(tree, dragged, hit.item))
        return feedback;
    feedback.changes = true;
    feedback.highlight = hit.item;
    feedback.target = hit.item;
    // A leaf gets the mark before or after itself by half. On a group's icon the mark goes after
    // the group, where DropDestinationAt puts it. Elsewhere on the group the mark goes before its
    // first child; a null first child means no mark.
    if (hit.item) {
        if (tree.HasData(hit.item))
            feedback.mark = {hit.item, IsBelowMiddle(hit)};
        else if (hit.place == DropHit::Place::OnItemIcon)
            feedback.mark = {hit.item, true};
        else
            feedback.mark = {tree.FirstChild(hit.item), false};
    } else if (hit.place == DropHit::Place::BelowItems) {
        // Below all items the drop goes to the end of the top level. A hit on nothing elsewhere
        // leaves highlight, target and mark null, which clears the feedback.
        feedback.target = LastTopLevel(tree);
        feedback.mark = {feedback.target, true};
    }
    return feedback;
}

std::optional<DropDestination> DropDestinationAt(const DropTree& tree, DropTreeNode dragged, const DropHit& hit)
{
    if (IsInsideDragged(tree, dragged, hit.item))
        return std::nullopt;
    if (!hit.item) {
        if (hit.place != DropHit::Place::BelowItems)
            return std::nullopt;
        return DropDestination{tree.Root(), DropDestination::Place::Last, nullptr};
    }
    if (tree.HasData(hit.item)) {
        if (IsBelowMiddle(hit))
            return DropDestination{tree.Parent(hit.item), DropDestination::Place::After, hit.item};
        // The upper half of a leaf means before it: after its previous sibling, or first when it
        // has none.
        if (DropTreeNode previous = tree.PreviousSibling(hit.item))
            return DropDestination{tree.Parent(hit.item), DropDestination::Place::After, previous};
        return DropDestination{tree.Parent(hit.item), DropDestination::Place::First, nullptr};
    }
    // On a group's icon the node becomes the group's next sibling; elsewhere on the group it
    // becomes the group's first child.
    if (hit.place == DropHit::Place::OnItemIcon)
        return DropDestination{tree.Parent(hit.item), DropDestination::Place::After, hit.item};
    return DropDestination{hit.item, DropDestination::Place::First, nullptr};
}

bool IsMoveInPlace(const DropTree& tree, DropTreeNode node, const DropDestination& destination)
{
    if (tree.Parent(node) != destination.parent)
        return false;
    DropTreeNode previous = tree.PreviousSibling(node);
    switch (destination.place) {
    case DropDestination::Place::After:
        // Standing right after its own previous sibling means the node would not move.
        return previous && destination.after == previous;
    case DropDestination::Place::First:
        return !previous;
    case DropDestination::Place::Last:
        // A move to the end is always carried out, even for a node that is already last.
        return false;
    }
    return false;
}
