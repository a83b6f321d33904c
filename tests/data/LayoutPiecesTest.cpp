/*
 * Tests the layout's pieces one at a time: the exponent schedule over the steps, the search for a
 * step multiple, the quadtree's quadrants, bounding box, depth cap, move updates and cell order,
 * and the scaling of a graph into the unit square. Each test builds small inputs by hand and
 * checks exact or near-exact values traced from them, so the cases also serve as worked examples
 * of each rule.
 */
#include "data/BarnesHutMinimizer.h"
#include "data/LayoutSchedule.h"
#include "data/QuadTree.h"
#include "data/RelationGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace GeneRelation;

namespace {

TEST(LayoutSchedule, ExponentsMoveFromTheSmoothModelToTheFinalOne)
{
    struct Case
    {
        int step;
        float attraction;
        float repulsion;
    };
    // Steps up to 60 keep 2.1 and 0.9; from there the smooth share is (90 - step) / 30, e.g. 29/30
    // at step 61 and 1/2 at step 75, giving 1.55 and 0.45, and from 90 on the exponents stay at 1
    // and 0.
    for (Case c : {Case{1, 2.1f, 0.9f}, Case{60, 2.1f, 0.9f}, Case{61, 1.0f + 1.1f * 0.29f / 0.3f, 0.9f * 0.29f / 0.3f},
                   Case{75, 1.55f, 0.45f}, Case{90, 1.0f, 0.0f}, Case{91, 1.0f, 0.0f}, Case{100, 1.0f, 0.0f}}) {
        LayoutExponents exponents = ExponentsForStep(c.step);
        EXPECT_NEAR(exponents.attraction, c.attraction, 1e-6) << "step " << c.step;
        EXPECT_NEAR(exponents.repulsion, c.repulsion, 1e-6) << "step " << c.step;
    }
    // The logarithm takes over exactly when the repulsion exponent is 0.
    EXPECT_EQ(ExponentsForStep(90).repulsion, 0.0f);
}

TEST(LayoutSchedule, StepSearchHalvesWhileImprovingThenDoubles)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, float>> energies;  // the rest give 10
        std::vector<int> tried;
        int chosen;
    };
    // With base energy 5, the search halves from 32 down to 1 until a try beats the best so far,
    // then keeps halving until a try fails. If 32 wins and 16 fails it doubles instead, to 64 and
    // at most 128, while tries improve. Ties and non-finite energies never improve, and multiple 0
    // means nothing beat the base.
    const std::vector<Case> cases = {
        {"nothing improves", {}, {32, 16, 8, 4, 2, 1}, 0},
        {"an equal energy is no improvement", {{32, 5.0f}, {16, 5.0f}}, {32, 16, 8, 4, 2, 1}, 0},
        {"32 best, 64 better, 128 not", {{32, 4.0f}, {64, 3.0f}}, {32, 16, 64, 128}, 64},
        {"32 best, 64 not better", {{32, 4.0f}}, {32, 16, 64}, 32},
        {"32 best, 128 best", {{32, 4.0f}, {64, 3.0f}, {128, 2.0f}}, {32, 16, 64, 128}, 128},
        {"16 best stops at 8", {{16, 4.0f}}, {32, 16, 8}, 16},
        {"32 then 16 then 8 improve", {{32, 4.0f}, {16, 3.0f}, {8, 2.0f}}, {32, 16, 8, 4}, 8},
        {"only 1 improves", {{1, 4.0f}}, {32, 16, 8, 4, 2, 1}, 1},
        {"2 improves, 1 more", {{2, 4.0f}, {1, 3.0f}}, {32, 16, 8, 4, 2, 1}, 1},
        {"non-finite energies never count", {{32, -inf}, {16, nan}, {8, 4.0f}}, {32, 16, 8, 4}, 8},
    };
    for (const Case& c : cases) {
        std::vector<int> tried;
        StepChoice choice = SearchStepMultiple(5.0f, [&](int multiple) {
            tried.push_back(multiple);
            for (auto [m, energy] : c.energies) {
                if (m == multiple)
                    return energy;
            }
            return 10.0f;
        });
        EXPECT_EQ(tried, c.tried) << c.what;
        EXPECT_EQ(choice.multiple, c.chosen) << c.what;
    }
}

TEST(QuadTree, QuadrantsSendTheMiddleLow)
{
    CellBox box{0.0f, 0.0f, 2.0f, 4.0f};
    struct Case
    {
        float x, y;
        int quadrant;
    };
    // The box is 2 by 4 with middle (1, 2): a point on a midline goes low, so the middle itself is
    // quadrant 0. Bit 0 is set for x above the middle and bit 1 for y above it, e.g. (1.5, 2)
    // gives 1 and (1, 2.5) gives 2.
    for (Case c : {Case{1.0f, 2.0f, 0}, Case{1.5f, 2.0f, 1}, Case{1.0f, 2.5f, 2}, Case{2.0f, 4.0f, 3},
                   Case{0.0f, 0.0f, 0}}) {
        EXPECT_EQ(QuadTree::Quadrant(box, c.x, c.y), c.quadrant) << c.x << ", " << c.y;
    }
    // Quadrant boxes halve each side, taking the upper or lower half as the quadrant's bits say.
    CellBox upperRight = QuadTree::QuadrantBox(box, 3);
    EXPECT_EQ(upperRight.minX, 1.0f);
    EXPECT_EQ(upperRight.minY, 2.0f);
    EXPECT_EQ(upperRight.maxX, 2.0f);
    EXPECT_EQ(upperRight.maxY, 4.0f);
    CellBox lowerRight = QuadTree::QuadrantBox(box, 1);
    EXPECT_EQ(lowerRight.minY, 0.0f);
    EXPECT_EQ(lowerRight.maxY, 2.0f);
}

TEST(QuadTree, TheBoxCoversWeightedNodesEvenWhenAllAreNegative)
{
    // The third node has no weight and stays out of box and tree.
    std::vector<float> positions = {-3.0f, -1.0f, -1.0f, -2.0f, 5.0f, 5.0f};
    std::vector<float> weights = {1.0f, 3.0f, 0.0f};
    QuadTree tree;
    tree.Build(positions.data(), weights.data(), 3);
    // The box spans only the weighted nodes and size is its longer side, 2. The barycentre weighs
    // (-3, -1) by 1 and (-1, -2) by 3: x = (-3 - 3) / 4 = -1.5 and y = (-1 - 6) / 4 = -1.75.
    const QuadCell& root = tree.GetCells()[0];
    EXPECT_EQ(root.box.minX, -3.0f);
    EXPECT_EQ(root.box.minY, -2.0f);
    EXPECT_EQ(root.box.maxX, -1.0f);
    EXPECT_EQ(root.box.maxY, -1.0f);
    EXPECT_EQ(root.size, 2.0f);
    EXPECT_EQ(root.leaf, -1);
    EXPECT_EQ(root.weight, 4.0f);
    EXPECT_FLOAT_EQ(root.barycentreX, -1.5f);
    EXPECT_FLOAT_EQ(root.barycentreY, -1.75f);
    // The root plus one leaf for each weighted node.
    EXPECT_EQ(tree.GetCells().size(), 3u);

    std::vector<float> none = {0.0f, 0.0f};
    // With every weight zero the tree comes out empty.
    tree.Build(positions.data(), none.data(), 2);
    EXPECT_TRUE(tree.IsEmpty());
}

TEST(QuadTree, NodesOnOnePointStopAtDepthTwentyAndOnlyWeighThePath)
{
    std::vector<float> positions = {0.25f, 0.25f, 0.25f, 0.25f, 1.0f, 1.0f};
    std::vector<float> weights = {1.0f, 2.0f, 4.0f};
    QuadTree tree;
    tree.Build(positions.data(), weights.data(), 3);
    const std::vector<QuadCell>& cells = tree.GetCells();
    // Follow the shared point from the root: 21 inner cells (depths 0 to 20)
    // above the leaf at depth 21 that keeps the first node alone.
    int depth = 0;
    std::int32_t index = 0;
    while (cells[index].leaf < 0) {
        // The root weighs all three nodes (7); each cell below it on the shared point's path
        // weighs only nodes 0 and 1 (3).
        EXPECT_EQ(cells[index].weight, depth == 0 ? 7.0f : 3.0f) << "depth " << depth;
        index = cells[index].children[QuadTree::Quadrant(cells[index].box, 0.25f, 0.25f)];
        ASSERT_GE(index, 0);
        ++depth;
    }
    EXPECT_EQ(depth, QuadTree::kMaximumDepth + 1);
    EXPECT_EQ(cells[index].leaf, 0);
    EXPECT_EQ(cells[index].weight, 1.0f);
    // Node 1 shares node 0's point down to the depth cap and gets no leaf, though its weight
    // counts in every cell above.
    for (const QuadCell& cell : cells)
        EXPECT_NE(cell.leaf, 1);
}

TEST(QuadTree, AMoveShiftsTheBarycentresAlongItsOldPathOnly)
{
    std::vector<float> positions = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    std::vector<float> weights = {1.0f, 1.0f, 1.0f, 1.0f};
    QuadTree tree;
    tree.Build(positions.data(), weights.data(), 4);
    const float from[2] = {0.0f, 0.0f};
    const float to[2] = {0.4f, 0.8f};
    // Moving a weight-1 node from (0, 0) to (0.4, 0.8) moves the root's barycentre from (0.5, 0.5)
    // to ((0.4 + 1 + 0 + 1) / 4, (0.8 + 0 + 1 + 1) / 4) = (0.6, 0.7), and moves its own cell's
    // barycentre fully to the new point.
    tree.MoveNode(from, to, 1.0f);
    const std::vector<QuadCell>& cells = tree.GetCells();
    EXPECT_FLOAT_EQ(cells[0].barycentreX, 0.6f);
    EXPECT_FLOAT_EQ(cells[0].barycentreY, 0.7f);
    const QuadCell& moved = cells[cells[0].children[0]];
    EXPECT_FLOAT_EQ(moved.barycentreX, 0.4f);
    EXPECT_FLOAT_EQ(moved.barycentreY, 0.8f);
    EXPECT_EQ(moved.box.maxX, 0.5f);  // structure and boxes stay
    // Cells off the old path, like the upper-right child, keep their barycentres.
    const QuadCell& other = cells[cells[0].children[3]];
    EXPECT_EQ(other.barycentreX, 1.0f);
}

TEST(QuadTree, CellsStandInTheOrderOfAWalkFromTheRoot)
{
    // Points spread unevenly, so that the tree has missing quadrants and
    // leaves at several depths.
    std::vector<float> positions;
    std::vector<float> weights;
    for (int i = 0; i < 60; ++i) {
        positions.push_back(static_cast<float>((i * 37) % 23) / 7.0f);
        positions.push_back(static_cast<float>((i * 11) % 17) / 5.0f);
        weights.push_back(1.0f + static_cast<float>(i % 3));
    }
    QuadTree tree;
    tree.Build(positions.data(), weights.data(), 60);
    const std::vector<QuadCell>& cells = tree.GetCells();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells[0].depth, 0);
    // The root's subtree covers the whole array, so its next is one past the last cell.
    EXPECT_EQ(cells[0].next, static_cast<std::int32_t>(cells.size()));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The first child comes right after its parent, each further child
        // where its elder sibling's subtree ends, and the last one's subtree
        // ends where the parent's does.
        std::int32_t expected = static_cast<std::int32_t>(i) + 1;
        for (std::int32_t child : cells[i].children) {
            if (child < 0)
                continue;
            EXPECT_EQ(child, expected) << "cell " << i;
            EXPECT_EQ(cells[child].depth, cells[i].depth + 1) << "cell " << i;
            expected = cells[child].next;
        }
        // After the last child, expected is where the parent's subtree ends; for a leaf with no
        // children it stays i + 1.
        EXPECT_EQ(cells[i].next, expected) << "cell " << i;
    }
}

TEST(UnitSquare, TheLongerSideSpansZeroToOneAndTheShorterIsCentred)
{
    struct Case
    {
        CellBox box;
        float x, y;  // a node at the box's minimum corner lands here
        float farX, farY;  // and one at its maximum corner here
        float size;  // for a node of weight 4
    };
    // First case: a 4 by 2 box scales by 1/4 and the shorter side is shifted by (4 - 2) / 2 = 1
    // first, so y goes from 0 to 0.25 and from 2 to 0.75; the size is sqrt(4) / 2 over the longer
    // side, 0.25.
    for (Case c : {Case{{0, 0, 4, 2}, 0.0f, 0.25f, 1.0f, 0.75f, 0.25f},
                   Case{{-3, -1, -2, 1}, 0.25f, 0.0f, 0.75f, 1.0f, 0.5f},
                   Case{{1, 1, 3, 3}, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f}}) {
        RelationGraph graph;
        graph.AddEdge(1, 0, "a", "a", 2, 0, "b", "b", 4.0f);
        graph.FindNode(1)->GetPosition()[0] = c.box.minX;
        graph.FindNode(1)->GetPosition()[1] = c.box.minY;
        graph.FindNode(2)->GetPosition()[0] = c.box.maxX;
        graph.FindNode(2)->GetPosition()[1] = c.box.maxY;
        ScaleIntoUnitSquare(c.box, graph);
        EXPECT_FLOAT_EQ(graph.FindNode(1)->GetPosition()[0], c.x);
        EXPECT_FLOAT_EQ(graph.FindNode(1)->GetPosition()[1], c.y);
        EXPECT_FLOAT_EQ(graph.FindNode(2)->GetPosition()[0], c.farX);
        EXPECT_FLOAT_EQ(graph.FindNode(2)->GetPosition()[1], c.farY);
        EXPECT_FLOAT_EQ(graph.FindNode(2)->GetSize(), c.size);
    }

    RelationGraph graph;
    graph.AddEdge(1, 0, "a", "a", 2, 0, "b", "b", 4.0f);
    graph.FindNode(1)->GetPosition()[0] = 7.0f;
    // A zero-extent box, and one whose width of 1e-39 lies below the normal float range, leave the
    // graph unscaled: x stays 7 and the size stays 1.
    for (CellBox flat : {CellBox{1, 1, 1, 1}, CellBox{0, 0, 1e-39f, 0}}) {
        ScaleIntoUnitSquare(flat, graph);
        EXPECT_EQ(graph.FindNode(1)->GetPosition()[0], 7.0f);
        EXPECT_EQ(graph.FindNode(1)->GetSize(), 1.0f);
    }
}

}
