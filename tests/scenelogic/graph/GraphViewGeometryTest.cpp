/*
 * Checks the graph view's geometry helpers. One drawing square has side S, the shorter window
 * side, and is centred by a pan along the longer side. Node positions in the unit square map onto
 * it inside a 50-pixel margin. Further checks cover wheel zoom limits, inclusive node hit squares,
 * and when a small node's label gives way to a bigger neighbour's name.
 */
#include "data/GraphNode.h"
#include "scene/graph/GraphViewGeometry.h"

#include <gtest/gtest.h>

#include <string>

TEST(GraphViewGeometry, TheDrawingSquareIsCentredAlongTheLongerSide)
{
    struct Case
    {
        int width, height;
        // The pan across the longer side is half the difference, with a half rounded up: 201 gives
        // 101 and 1 gives 1.
        float side, panX, panY;
    };
    // The pan across the shorter side keeps what it had (here 7).
    const Case cases[] = {
        {600, 400, 400.0f, 100.0f, 7.0f},
        {400, 601, 400.0f, 7.0f, 101.0f},
        {301, 300, 300.0f, 1.0f, 7.0f},
        {300, 300, 300.0f, 0.0f, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        float panX = 7.0f;
        float panY = 7.0f;
        CentreGraphDrawingArea(c.width, c.height, panX, panY);
        EXPECT_EQ(GraphDrawingSide(c.width, c.height), c.side);
        EXPECT_EQ(panX, c.panX);
        EXPECT_EQ(panY, c.panY);
    }
}

TEST(GraphViewGeometry, TheUnitSquareMapsInsideAFiftyPixelMargin)
{
    const float middle[] = {0.5f, 0.5f};
    const float corner[] = {1.0f, 0.0f};
    float x, y;
    // A coordinate maps to 50 + p * (S - 100), so 0.5 gives 50 + 150 = 200 and 1 gives 350. y is
    // not flipped, so 0 gives 50.
    GraphScreenPosition(middle, 400.0f, x, y);
    EXPECT_EQ(x, 200.0f);
    EXPECT_EQ(y, 200.0f);
    GraphScreenPosition(corner, 400.0f, x, y);
    EXPECT_EQ(x, 350.0f);
    EXPECT_EQ(y, 50.0f);
}

TEST(GraphViewGeometry, TheWheelZoomsBetweenOneAndTwo)
{
    float zoom = 1.0f;
    // Each 120-unit wheel step adds 0.2, so five steps reach 2, the cap.
    for (int i = 0; i < 5; ++i)
        zoom = GraphZoomAfterWheel(zoom, 120);
    EXPECT_FLOAT_EQ(zoom, 2.0f);
    EXPECT_FLOAT_EQ(GraphZoomAfterWheel(zoom, 120), 2.0f);
    // Steps back take 0.2 off down to 1, and a zero delta changes nothing.
    EXPECT_FLOAT_EQ(GraphZoomAfterWheel(1.2f, -120), 1.0f);
    EXPECT_FLOAT_EQ(GraphZoomAfterWheel(1.0f, -120), 1.0f);
    EXPECT_FLOAT_EQ(GraphZoomAfterWheel(1.4f, 0), 1.4f);
}

TEST(GraphViewGeometry, HitSquaresIncludeTheirSides)
{
    // A node of size 0.1 with S = 400: half side 20 around (200, 200).
    const float halfSide = 0.1f * 400.0f * 0.5f;
    struct Case
    {
        int x, y;
        bool hit;
    };
    const Case cases[] = {{200, 200, true}, {180, 220, true}, {220, 180, true},
                          {179, 200, false}, {200, 221, false}, {221, 221, false}};
    for (const Case& c : cases)
        EXPECT_EQ(GraphNodeSquareContains(200.0f, 200.0f, halfSide, c.x, c.y), c.hit) << c.x << ", " << c.y;
}

TEST(GraphViewGeometry, ALabelNextToABiggerNodeWithALongNameIsLeftOut)
{
    // The bigger neighbour's name has 6 characters: 60 pixels, so with
    // S = 400 the small node's label goes when the two are closer than 0.15.
    struct Case
    {
        float distance, bigSize;
        bool hidden;
    };
    const Case cases[] = {
        {0.14f, 0.3f, true},
        {0.16f, 0.3f, false},
        {0.14f, 0.1f, false}, // same size: not bigger
        {0.14f, 0.05f, false},
    };
    for (const Case& c : cases) {
        GeneRelation::GraphNode small(1, 11, "a", "a");
        GeneRelation::GraphNode big(2, 12, "Abcdef", "Abcdef");
        small.SetSize(0.1f);
        big.SetSize(c.bigSize);
        small.AddNeighbour(&big, 1.0f);
        big.AddNeighbour(&small, 1.0f);
        small.GetPosition()[0] = 0.5f;
        small.GetPosition()[1] = 0.5f;
        big.GetPosition()[0] = 0.5f + c.distance;
        big.GetPosition()[1] = 0.5f;
        // The nearest distances are updated only after both positions are set, since the label
        // check compares against them.
        small.UpdateNearestDistance();
        big.UpdateNearestDistance();
        EXPECT_EQ(GraphLabelCrowdsNeighbour(small, 400.0f), c.hidden) << c.distance << " " << c.bigSize;
        // The bigger node's label is never hidden by the smaller one.
        EXPECT_FALSE(GraphLabelCrowdsNeighbour(big, 400.0f));
    }
    GeneRelation::GraphNode alone(3, 13, "alone", "alone");
    // A node with no neighbours is never hidden.
    EXPECT_FALSE(GraphLabelCrowdsNeighbour(alone, 400.0f));
}
