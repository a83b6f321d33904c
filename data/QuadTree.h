#pragma once

#include <cstdint>
#include <vector>

namespace GeneRelation {

struct CellBox
{
    float minX;
    float minY;
    float maxX;
    float maxY;
};

// One cell of the Barnes-Hut tree. Children are indices into the tree's
// cells, -1 where a quadrant is empty; quadrant = (x above the middle ? 1 : 0)
// + (y above the middle ? 2 : 0), a coordinate on the middle going low.
struct QuadCell
{
    float barycentreX;
    float barycentreY;
    float weight;
    // max(0, width, height), cached for the opening test.
    float size;
    CellBox box;
    std::int32_t children[4];
    // The node held by a leaf, -1 in an inner cell.
    std::int32_t leaf;
    // The cell that follows this one's subtree in the cells' order, which
    // is that of a walk from the root taking children in quadrant order: a
    // walk goes on to the next cell to open a cell and to `next` to pass it.
    std::int32_t next;
    std::int32_t depth;
};

// The quad-tree over the nodes of non-zero weight, rebuilt once per sweep of
// the layout and patched as nodes move. Cells live in one arena that keeps
// its memory from one build to the next.
class QuadTree
{
public:
    static constexpr int kMaximumDepth = 20;

    // Positions are x, y pairs, one pair and one weight per node.
    void Build(const float* positions, const float* weights, int nodeCount);
    bool IsEmpty() const { return cells.empty(); }
    // The root is cell 0.
    const std::vector<QuadCell>& GetCells() const { return cells; }
    // Carries a node of the given weight from `from` to `to` in the
    // barycentres along the path that `from` takes, leaving boxes and
    // structure as they are.
    void MoveNode(const float from[2], const float to[2], float weight);

    static int Quadrant(const CellBox& box, float x, float y);
    static CellBox QuadrantBox(const CellBox& box, int quadrant);

private:
    std::int32_t AddLeaf(const CellBox& box, int node, float x, float y, float weight);
    void Insert(int node, float x, float y, float weight);
    // Puts the cells in the order of a walk from the root.
    void OrderForWalks();

    std::vector<QuadCell> cells;
    std::vector<QuadCell> ordered;
    std::vector<std::int32_t> pending;
    const float* positions = nullptr;
    const float* weights = nullptr;
};

}
