/*
 * Builds a Barnes-Hut quad-tree over weighted 2-D nodes and keeps it current as nodes move. Build
 * bounds the nodes of non-zero weight, starts a root leaf with the first of them and inserts the
 * rest; each insertion splits leaves and folds the node's weight into every barycentre it passes.
 * OrderForWalks then renumbers the cells in walk order and sets each `next`. MoveNode later shifts
 * barycentres along one path without a rebuild.
 */
#include "data/QuadTree.h"

#include <cfloat>

namespace GeneRelation {

namespace {

float Middle(float low, float high)
{
    return (low + high) * 0.5f;
}

// The larger of width and height, 0 for a box of one point; a 4 by 1 box gives 4.
float CellSize(const CellBox& box)
{
    float size = 0.0f;
    if (box.maxX - box.minX > size)
        size = box.maxX - box.minX;
    if (box.maxY - box.minY > size)
        size = box.maxY - box.minY;
    return size;
}

}

int QuadTree::Quadrant(const CellBox& box, float x, float y)
{
    // Strict comparisons send a coordinate on the middle low: in a box from 0 to 4, x = 2 gives
    // bit 0 and x = 3 gives bit 1.
    return (x > Middle(box.minX, box.maxX) ? 1 : 0) + (y > Middle(box.minY, box.maxY) ? 2 : 0);
}

CellBox QuadTree::QuadrantBox(const CellBox& box, int quadrant)
{
    float middleX = Middle(box.minX, box.maxX);
    float middleY = Middle(box.minY, box.maxY);
    // For the box 0..4 × 0..4, quadrant 3 gives 2..4 × 2..4.
    CellBox part = box;
    if (quadrant & 1)
        part.minX = middleX;
    else
        part.maxX = middleX;
    if (quadrant & 2)
        part.minY = middleY;
    else
        part.maxY = middleY;
    return part;
}

std::int32_t QuadTree::AddLeaf(const CellBox& box, int node, float x, float y, float weight)
{
    QuadCell cell;
    cell.barycentreX = x;
    cell.barycentreY = y;
    cell.weight = weight;
    cell.size = CellSize(box);
    cell.box = box;
    cell.children[0] = cell.children[1] = cell.children[2] = cell.children[3] = -1;
    cell.leaf = node;
    cell.next = -1;
    cell.depth = 0;
    cells.push_back(cell);
    return static_cast<std::int32_t>(cells.size() - 1);
}

void QuadTree::Build(const float* nodePositions, const float* nodeWeights, int nodeCount)
{
    cells.clear();
    positions = nodePositions;
    weights = nodeWeights;
    // The maximum starts at the lowest float, so that a layout lying wholly
    // below zero on an axis still gets its own far edge.
    CellBox box{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    int first = -1;
    for (int i = 0; i < nodeCount; ++i) {
        if (weights[i] == 0.0f)
            continue;
        if (first < 0)
            first = i;
        float x = positions[2 * i];
        float y = positions[2 * i + 1];
        if (x < box.minX)
            box.minX = x;
        if (y < box.minY)
            box.minY = y;
        if (x > box.maxX)
            box.maxX = x;
        if (y > box.maxY)
            box.maxY = y;
    }
    // With no weighted node the tree stays empty.
    if (first < 0)
        return;
    cells.reserve(static_cast<std::size_t>(nodeCount) * 2);
    AddLeaf(box, first, positions[2 * first], positions[2 * first + 1], weights[first]);
    for (int i = first + 1; i < nodeCount; ++i) {
        if (weights[i] != 0.0f)
            Insert(i, positions[2 * i], positions[2 * i + 1], weights[i]);
    }
    OrderForWalks();
}

void QuadTree::OrderForWalks()
{
    ordered.clear();
    pending.assign(1, 0);
    cells[0].depth = 0;
    while (!pending.empty()) {
        QuadCell cell = cells[pending.back()];
        pending.pop_back();
        // Pushing quadrants 3 down to 0 pops quadrant 0 first, so `ordered` is a pre-order walk in
        // quadrant order with each parent before its subtree.
        for (int quadrant = 3; quadrant >= 0; --quadrant) {
            if (cell.children[quadrant] >= 0) {
                cells[cell.children[quadrant]].depth = cell.depth + 1;
                pending.push_back(cell.children[quadrant]);
            }
        }
        ordered.push_back(cell);
    }
    // Children are numbered in the new order from their parents' positions:
    // each child follows its parent's earlier children's subtrees.
    std::vector<std::int32_t>& ends = pending;
    ends.assign(ordered.size(), 0);
    // Walking backwards, every subtree's end is known before its parent's. A parent's first child
    // sits at i + 1 and each later child starts where the previous child's subtree ends. A root
    // whose child A spans cells 1 and 2 and whose child B is cell 3 gets children 1 and 3 and next
    // 4. The root's next equals the cell count, which ends a walk.
    for (std::size_t i = ordered.size(); i-- > 0;) {
        std::int32_t end = static_cast<std::int32_t>(i) + 1;
        for (int quadrant = 0; quadrant < 4; ++quadrant) {
            if (ordered[i].children[quadrant] >= 0) {
                ordered[i].children[quadrant] = end;
                end = ends[static_cast<std::size_t>(end)];
            }
        }
        ends[i] = end;
        ordered[i].next = end;
    }
    // The old arena becomes the scratch buffer for the next build.
    cells.swap(ordered);
}

void QuadTree::Insert(int node, float x, float y, float weight)
{
    std::int32_t current = 0;
    // Coincident nodes fall in the same quadrant at every level, so for them the depth bound is
    // what ends the descent.
    for (int depth = 0; depth <= kMaximumDepth; ++depth) {
        // On reaching a leaf, its node first moves down into a child leaf and the cell becomes
        // inner; the cell's weight already counts that node.
        if (cells[current].leaf >= 0) {
            int held = cells[current].leaf;
            float heldX = positions[2 * held];
            float heldY = positions[2 * held + 1];
            int quadrant = Quadrant(cells[current].box, heldX, heldY);
            std::int32_t child = AddLeaf(QuadrantBox(cells[current].box, quadrant), held, heldX, heldY,
                                         weights[held]);
            cells[current].children[quadrant] = child;
            cells[current].leaf = -1;
        }
        QuadCell& cell = cells[current];
        // A weighted mean: weight 1 at (0, 0) plus weight 1 at (2, 0) gives weight 2 at (1, 0).
        float total = cell.weight + weight;
        cell.barycentreX = (x * weight + cell.barycentreX * cell.weight) / total;
        cell.barycentreY = (y * weight + cell.barycentreY * cell.weight) / total;
        cell.weight = total;
        int quadrant = Quadrant(cell.box, x, y);
        std::int32_t child = cell.children[quadrant];
        if (child < 0) {
            CellBox childBox = QuadrantBox(cell.box, quadrant);
            std::int32_t added = AddLeaf(childBox, node, x, y, weight);
            // Indexed again because AddLeaf may reallocate `cells` and leave `cell` dangling.
            cells[current].children[quadrant] = added;
            return;
        }
        current = child;
    }
}

void QuadTree::MoveNode(const float from[2], const float to[2], float weight)
{
    if (cells.empty())
        return;
    float dx = to[0] - from[0];
    float dy = to[1] - from[1];
    std::int32_t current = 0;
    while (current >= 0) {
        QuadCell& cell = cells[current];
        // The barycentre moves by the step times the node's share of the cell's weight: weight 1
        // in a cell of 4 moving 2 along x shifts it by 0.5.
        cell.barycentreX += dx * weight / cell.weight;
        cell.barycentreY += dy * weight / cell.weight;
        current = cell.children[Quadrant(cell.box, from[0], from[1])];
    }
}

}
