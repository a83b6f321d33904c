/*
 * Tests pure geometry helpers for the scene views. They cover how many units of the atlas a
 * viewport shows, the orthographic box built from that extent, and the clip-plane equations for a
 * crop box given as fractions of the volume. They also cover the layer jitter offsets and their
 * cycle, and where each view's label and buttons go. Expected values are worked out by hand, with
 * truncation toward zero checked explicitly.
 */
#include "scene/layers/ClipPlaneEquations.h"
#include "scene/layers/LayerJitter.h"
#include "scene/space/ViewButtonLayout.h"
#include "scene/space/ViewExtent.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// The larger size, with x taken on a tie, divided by its own spacing fixes that side: 50 / 0.5 =
// 100. The other side follows the viewport's shape and is truncated: 100 × 150 / 200 = 75 and 100
// × 200 / 300 = 66. A width or height of 0 or less makes both sides equal. Each side is at least
// 1: 0.4 and 0.1 become 1.
TEST(ViewExtent, LargerPhysicalSideFillsItsViewportSide)
{
    struct Case
    {
        float sizeX, sizeY, spacingX, spacingY;
        int width, height;
        int horizontal, vertical;
        const char* what;
    };
    for (Case c : {
             Case{50, 40, 0.5f, 0.5f, 200, 150, 100, 75, "wider atlas: E from x, F from the viewport's shape"},
             Case{50, 40, 0.5f, 0.5f, 300, 200, 100, 66, "F truncated toward zero"},
             Case{40, 40, 0.5f, 0.25f, 200, 100, 80, 40, "equal sides take the x branch and its spacing"},
             Case{40, 50, 0.5f, 0.25f, 150, 200, 150, 200, "taller atlas: F from y, E from the shape"},
             Case{40, 50, 0.5f, 0.25f, 200, 150, 266, 200, "E = trunc(200 / 150 x 200)"},
             Case{50, 40, 0.5f, 0.5f, 0, 150, 100, 100, "no width: counted square, no zero extent"},
             Case{50, 40, 0.5f, 0.5f, 200, 0, 100, 100, "no height: counted square"},
             Case{40, 50, 0.5f, 0.5f, -5, 100, 100, 100, "negative width: counted square"},
             Case{50, 40, 0.5f, 0.5f, 1000, 1, 100, 1, "a sliver keeps one unit"},
             Case{0.2f, 0.1f, 0.5f, 0.5f, 200, 150, 1, 1, "an atlas smaller than a voxel keeps one unit"},
             Case{50, 40, 0, 0.5f, 100, 100, 16777216, 16777216, "a spacing of 0 stays finite"},
         })
    {
        const float size[3] = {c.sizeX, c.sizeY, 1};
        const float spacing[3] = {c.spacingX, c.spacingY, 1};
        ViewExtent extent = ComputeViewExtent(size, spacing, c.width, c.height);
        EXPECT_EQ(extent.horizontal, c.horizontal) << c.what;
        EXPECT_EQ(extent.vertical, c.vertical) << c.what;
    }
}

// Halves truncate (75 gives 37, 7 gives 3), but 1 stays 1 rather than 0. Depth is ten times the
// half width: 50 gives 500, 133 gives 1330, 1 gives 10.
TEST(ViewExtent, OrthographicBoxHalvesTowardZeroAndNeverCollapses)
{
    struct Case
    {
        ViewExtent extent;
        int halfWidth, halfHeight;
        float depth;
    };
    for (Case c : {Case{{100, 75}, 50, 37, 500.0f}, Case{{3, 7}, 1, 3, 10.0f}, Case{{1, 1}, 1, 1, 10.0f},
                   Case{{266, 200}, 133, 100, 1330.0f}})
    {
        OrthographicBox box = OrthographicBoxFor(c.extent);
        EXPECT_EQ(box.halfWidth, c.halfWidth) << c.extent.horizontal;
        EXPECT_EQ(box.halfHeight, c.halfHeight) << c.extent.vertical;
        EXPECT_EQ(box.depth, c.depth) << c.extent.horizontal;
    }
}

// One expected clip plane: its axis, whether it bounds the low side, and the coefficients a, b, c,
// d of a·x + b·y + c·z + d.
struct ExpectedPlane
{
    int axis;
    bool lowerSide;
    std::array<double, 4> coefficients;
};

// A plane appears only where a bound lies inside, meaning lower above 0 or upper below 1. A low
// side has a +1 normal and d = -(fraction × dimension + 0.1), so 0.25 × 100 gives -25.1. A high
// side has a -1 normal and d = fraction × dimension - 0.1, so 0.5 × 80 gives 39.9. Planes come in
// the order x-low, x-high, y-low, y-high, z-low, z-high.
TEST(ClipPlaneEquations, OnlyInnerSidesInAxisOrderKeepingATenthOfAVoxel)
{
    const unsigned dimensions[3] = {100, 80, 60};
    struct Case
    {
        std::array<float, 3> lower, upper;
        std::vector<ExpectedPlane> planes;
        const char* what;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {1, 1, 1}, {}, "a box at the volume's edges needs no plane"},
        {{0.25f, 0, 0}, {1, 1, 1}, {{0, true, {1, 0, 0, -25.1}}}, "x-low keeps x >= 25.1"},
        {{0, 0, 0}, {1, 0.5f, 1}, {{1, false, {0, -1, 0, 39.9}}}, "y-high keeps y <= 39.9"},
        {{0, 0, 0.5f}, {0.75f, 1, 1}, {{0, false, {-1, 0, 0, 74.9}}, {2, true, {0, 0, 1, -30.1}}},
         "numbered in axis order, skipping the sides not needed"},
        {{0.25f, 0.5f, 0.5f},
         {0.75f, 0.75f, 0.75f},
         {{0, true, {1, 0, 0, -25.1}},
          {0, false, {-1, 0, 0, 74.9}},
          {1, true, {0, 1, 0, -40.1}},
          {1, false, {0, -1, 0, 59.9}},
          {2, true, {0, 0, 1, -30.1}},
          {2, false, {0, 0, -1, 44.9}}},
         "all six: x-low, x-high, y-low, y-high, z-low, z-high"},
    };
    for (const Case& c : cases)
    {
        ClipPlaneEquations result = ComputeClipPlaneEquations(c.lower.data(), c.upper.data(), dimensions);
        // ASSERT stops the case before indexing planes when the count is wrong.
        ASSERT_EQ(result.count, static_cast<int>(c.planes.size())) << c.what;
        for (int i = 0; i < result.count; ++i)
        {
            EXPECT_EQ(result.planes[i].axis, c.planes[i].axis) << c.what << " plane " << i;
            EXPECT_EQ(result.planes[i].lowerSide, c.planes[i].lowerSide) << c.what << " plane " << i;
            // The normal components must be exact; only the constant, which includes the added
            // tenth, is compared with a tolerance.
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(result.planes[i].coefficients[k], c.planes[i].coefficients[k]) << c.what << " plane " << i;
            EXPECT_DOUBLE_EQ(result.planes[i].coefficients[3], c.planes[i].coefficients[3]) << c.what << " plane " << i;
        }
    }
    ClipPlaneEquations tenth = ComputeClipPlaneEquations(std::array<float, 3>{0.1f, 0, 0}.data(),
                                                         std::array<float, 3>{1, 1, 1}.data(), dimensions);
    EXPECT_EQ(tenth.planes[0].coefficients[3], -(10.0 + 0.1))
        << "100 x 0.1f is rounded in float (to 10) before the tenth is added";
}

// There are nine offsets: eight cube corners of ±1, then the origin at index 8. The normal cycle
// visits 0 to 7 and wraps without reaching 8. The cycle built with true stays at 8 with zero
// translation.
TEST(LayerJitter, EightOffsetsInTurnAndTheOriginOnTheHumanAtlas)
{
    ASSERT_EQ(LayerJitterOffsets.size(), 9u);
    const std::array<std::array<float, 3>, 9> expected = {{{-1, -1, -1},
                                                           {1, 1, 1},
                                                           {1, -1, -1},
                                                           {-1, -1, 1},
                                                           {-1, 1, -1},
                                                           {1, 1, -1},
                                                           {1, -1, 1},
                                                           {-1, 1, 1},
                                                           {0, 0, 0}}};
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(LayerJitterOffsets[i].x, expected[i][0]) << i;
        EXPECT_EQ(LayerJitterOffsets[i].y, expected[i][1]) << i;
        EXPECT_EQ(LayerJitterOffsets[i].z, expected[i][2]) << i;
    }

    LayerJitterCycle mouse(false);
    std::vector<int> indices;
    // The loop's increment calls Advance after each read, so the first index is read before any
    // Advance.
    for (int layer = 0; layer < 11; ++layer, mouse.Advance())
        indices.push_back(mouse.GetIndex());
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2})) << "the ninth layer reuses the first";

    // Translation is the current offset scaled by 0.1: index 0 (-1, -1, -1) gives -0.1 on x and z,
    // and index 1 gives 0.1 on y.
    LayerJitterCycle first(false);
    EXPECT_FLOAT_EQ(first.Translation().x, -0.1f);
    EXPECT_FLOAT_EQ(first.Translation().z, -0.1f);
    first.Advance();
    EXPECT_FLOAT_EQ(first.Translation().y, 0.1f);

    LayerJitterCycle human(true);
    for (int layer = 0; layer < 10; ++layer, human.Advance())
    {
        EXPECT_EQ(human.GetIndex(), 8) << layer;
        EXPECT_EQ(human.Translation().x, 0.0f);
        EXPECT_EQ(human.Translation().y, 0.0f);
        EXPECT_EQ(human.Translation().z, 0.0f);
    }
}

// Traced from the first row: labelX = 0 + 200 / 2 - 256 / 2 = -28, and labelY = 150 - 14 - 5 =
// 131. The text starts at 100 - 60 / 2 = 70, so zoom is at 70 - 31 = 39 and close at 70 - 49 = 21.
// Button y = labelY + (14 - 16) / 2 = 130. Zoom is enabled when more than one view shows or this
// view is hidden.
TEST(ViewButtonLayout, LabelCentredAtTheTopAndButtonsLeftOfItsText)
{
    struct Case
    {
        int x, y, width, height;
        LabelMetrics label;
        int visibleViews;
        bool viewVisible;
        ViewButtonLayout expected;
        const char* what;
    };
    const LabelMetrics normal{256, 14, 60, 14};
    for (Case c : {
             Case{0, 0, 200, 150, normal, 2, true, {-28, 131, true, 39, 130, 21, 130}, "two views: zoom and close"},
             Case{0, 0, 200, 150, normal, 1, true, {-28, 131, false, 39, 130, 21, 130},
                  "alone on screen: no zoom"},
             Case{0, 0, 200, 150, normal, 1, false, {-28, 131, true, 39, 130, 21, 130},
                  "a hidden view while one other shows"},
             Case{0, 0, 200, 150, normal, 0, true, {-28, 131, false, 39, 130, 21, 130}, "no view counted"},
             Case{333, 250, 333, 250, normal, 3, true, {371, 481, true, 438, 480, 420, 480}, "a cell right and up"},
             Case{0, 0, 201, 150, LabelMetrics{256, 13, 61, 13}, 2, true, {-28, 132, true, 39, 131, 21, 131},
                  "halves toward zero, also (13 - 16) / 2 = -1"},
             Case{0, 0, 0, 0, normal, 2, true, {-128, -19, true, -61, -20, -79, -20}, "a view of no size"},
         })
    {
        ViewButtonLayout layout =
            LayOutViewButtons(c.x, c.y, c.width, c.height, c.label, c.visibleViews, c.viewVisible);
        EXPECT_EQ(layout.labelX, c.expected.labelX) << c.what;
        EXPECT_EQ(layout.labelY, c.expected.labelY) << c.what;
        EXPECT_EQ(layout.zoomEnabled, c.expected.zoomEnabled) << c.what;
        EXPECT_EQ(layout.zoomX, c.expected.zoomX) << c.what;
        EXPECT_EQ(layout.zoomY, c.expected.zoomY) << c.what;
        EXPECT_EQ(layout.closeX, c.expected.closeX) << c.what;
        EXPECT_EQ(layout.closeY, c.expected.closeY) << c.what;
    }
}

// The backdrop starts 4 below and left of the close button (21 to 17, 130 to 126) and is 24 high.
// It is 42 wide when it also covers zoom and 22 wide for close alone.
TEST(ViewButtonLayout, BackdropCoversOneOrBothButtons)
{
    ButtonBackdrop both = ButtonBackdropFor(21, 130, 16, 16, true);
    EXPECT_EQ(both.left, 17);
    EXPECT_EQ(both.bottom, 126);
    EXPECT_EQ(both.width, 42);
    EXPECT_EQ(both.height, 24);
    ButtonBackdrop closeOnly = ButtonBackdropFor(21, 130, 16, 16, false);
    EXPECT_EQ(closeOnly.left, 17);
    EXPECT_EQ(closeOnly.width, 22);
    EXPECT_EQ(closeOnly.height, 24);
}

}
