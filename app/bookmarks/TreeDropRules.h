#pragma once

#include <optional>

// Where a dragged tree item may land, decided over an abstract tree so the
// rules hold for any tree the drag runs on. A node is an opaque handle; null
// is no node. Top-level nodes have the root as their parent.
using DropTreeNode = const void*;

class DropTree
{
public:
    virtual ~DropTree() = default;

    virtual DropTreeNode Root() const = 0;
    virtual DropTreeNode Parent(DropTreeNode node) const = 0;
    virtual DropTreeNode PreviousSibling(DropTreeNode node) const = 0;
    virtual DropTreeNode FirstChild(DropTreeNode node) const = 0;
    virtual DropTreeNode LastChild(DropTreeNode node) const = 0;
    // A node with data is a leaf (a bookmark); one without, a group.
    virtual bool HasData(DropTreeNode node) const = 0;
};

// The pointer as the tree's hit test sees it.
struct DropHit
{
    enum class Place { OnItem, OnItemIcon, BelowItems, Elsewhere };

    DropTreeNode item = nullptr;
    Place place = Place::Elsewhere;
    // The pointer's and the hit row's vertical positions.
    int y = 0;
    int rowTop = 0;
    int rowBottom = 0;
};

struct InsertMark
{
    DropTreeNode item = nullptr; // null: no mark
    bool after = false;
};

struct DropFeedback
{
    // False over the dragged item or inside it: the highlight and the mark
    // stay as they are.
    bool changes = false;
    DropTreeNode highlight = nullptr;
    InsertMark mark;
    // The node that would receive the drop.
    DropTreeNode target = nullptr;
};

struct DropDestination
{
    enum class Place { After, First, Last };

    DropTreeNode parent = nullptr;
    Place place = Place::First;
    DropTreeNode after = nullptr; // for Place::After
};

// True when candidate is the node's parent, or that parent's parent, and so
// on up to the top level.
bool IsTreeAncestor(const DropTree& tree, DropTreeNode node, DropTreeNode candidate);

DropFeedback DropFeedbackAt(const DropTree& tree, DropTreeNode dragged, const DropHit& hit);

// Nothing when a release there moves nothing.
std::optional<DropDestination> DropDestinationAt(const DropTree& tree, DropTreeNode dragged, const DropHit& hit);

// True when the node already stands at the destination: right after its
// previous sibling under the same parent, or first there. A move to the end
// never counts as standing still.
bool IsMoveInPlace(const DropTree& tree, DropTreeNode node, const DropDestination& destination);
