/*
 * Renders the axis-2 section of the demo atlas into a 64 × 64 offscreen framebuffer and checks it
 * pixel by pixel. The fixture shows only that plane, halfway along the axis, with an orthographic
 * view of 33 scene units square. The tests check three things: a click through the move-plane tool
 * highlights the structure under the click in green, the section texture is rebuilt only for a new
 * slice or after InvalidateSlices, and Pick reports the nearest shown plane along a ray.
 */
#include "../../scenelogic/MeshSetFixture.h"
#include "../../scenelogic/SceneFakes.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/Image3d.h"
#include "data/BrainExpressionModel.h"
#include "gl/MouseListener.h"
#include "scene/common/GLStateReader.h"
#include "scene/layers/MPRRenderer.h"
#include "scene/tools/MovePlaneMouseTool.h"

#include "support/OffscreenFramebuffer.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

constexpr int SliceViewSize = 64;

// The low byte is compared with r, bits 8–15 with g and bits 16–23 with b, and alpha is ignored.
// The tolerance of ±1 per channel absorbs rounding in the blend.
bool IsSliceColour(std::uint32_t pixel, int r, int g, int b)
{
    return std::abs(int(pixel & 0xFF) - r) <= 1 && std::abs(int((pixel >> 8) & 0xFF) - g) <= 1
        && std::abs(int((pixel >> 16) & 0xFF) - b) <= 1;
}

// The demo atlas's tissue volume of 66 x 40 x 56 voxels, half a view voxel
// each, so the scene spans 33 x 20 x 28. The view looks down z at the whole
// axis-2 section, 33 scene units across the window's 64 pixels.
class SliceDrawingTest : public MeshSetTest
{
protected:
    // Shows only the plane of axis 2 and puts it halfway along the axis (slice 28 of 56).
    // Annotation alpha is set to full strength so the section shows structure colours.
    SliceDrawingTest()
    {
        for (int axis = 0; axis < 3; ++axis)
            model.SetMprPlaneVisible(axis, axis == 2, false);
        model.SetMprPlanePosition(2, 0.5f, false);
        model.SetAnnotationAlpha(1, false);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Both ranges are 33 units across the square window, so pixels are square: 33 / 64 ≈ 0.516
        // scene units per pixel.
        glOrtho(0, 33, 0, 33, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
    }

    // The depth buffer is cleared too, because depth testing is on.
    std::vector<std::uint32_t> DrawFrame()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        slices.Draw(0);
        return framebuffer.ReadPixels();
    }

    // The annotation value at a window pixel (mouse coordinates, y
    // downwards) of slice 28, when the 3 x 3 tissue voxels around it agree.
    std::optional<unsigned> UniformValueAt(int x, int y)
    {
        const Image3d* annotation = Space()->GetAnnotationImage();
        const auto* labels = static_cast<const std::uint8_t*>(annotation->ConstData());
        // From the scene units per pixel, doubling gives voxels, because each voxel is half a
        // scene unit. Worked example: x = 8 gives (8.5 × 0.516) × 2 ≈ 8.77, which rounds to voxel
        // 9.
        const float units = 33.0f / SliceViewSize;
        int vx = static_cast<int>(std::round((x + 0.5f) * units * 2));
        // The row is flipped because mouse y runs downwards. For y = 8 this gives 55.5 × 1.031 ≈
        // 57, which is outside the 40 rows, so only rows below about y = 27 can yield a value.
        int vy = static_cast<int>(std::round((SliceViewSize - 1 - y + 0.5f) * units * 2));
        // Keeps one voxel of margin inside the 66 × 40 slice, so the 3 × 3 neighbourhood read
        // below stays in bounds.
        if (vx < 1 || vy < 1 || vx >= 65 || vy >= 39)
            return std::nullopt;
        // x varies fastest, rows are 66 voxels long and slices are 66 × 40. The index 28 is the
        // slice the fixture shows.
        unsigned value = labels[vx + 66 * (vy + 40 * 28)];
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (labels[vx + dx + 66 * (vy + dy + 40 * 28)] != value)
                    return std::nullopt;
        // Label 0 is treated as no structure, so background never counts as a hit.
        if (value == 0)
            return std::nullopt;
        return value;
    }

    OffscreenFramebuffer framebuffer{SliceViewSize, SliceViewSize};
    BrainExpressionModel model{atlas.get()};
    MPRRenderer slices{&model, Space()};
};

TEST_F(SliceDrawingTest, AClickOnASectionHighlightsTheStructureUnderItInGreen)
{
    std::vector<std::uint32_t> before = DrawFrame();
    // Position 0.5 on 56 slices selects slice 28. The hidden axis 0 reports -1.
    EXPECT_EQ(28, slices.GetSliceIndex(2));
    EXPECT_EQ(-1, slices.GetSliceIndex(0));

    // The first pixel inside a structure that owns its neighbourhood.
    int x = 0, y = 0;
    std::optional<unsigned> value;
    // Scans every other pixel, 8 pixels in from each edge. The loops stop at the first uniform
    // value, because the condition assigns `value`.
    for (int row = 8; row < SliceViewSize - 8 && !value; row += 2)
        for (int column = 8; column < SliceViewSize - 8 && !value; column += 2)
            if ((value = UniformValueAt(column, row)))
            {
                x = column;
                y = row;
            }
    ASSERT_TRUE(value);
    const BrainStructure* structure = atlas->GetOntology()->GetStructureByAnnotationId(*value);
    // Before the click, the chosen pixel must not already be green, so the later check proves a
    // change.
    EXPECT_FALSE(IsSliceColour(before[y * SliceViewSize + x], 0, 255, 0));

    FakeSceneRenderer renderer{SliceViewSize, SliceViewSize, &model};
    MovePlaneMouseTool tool(CurrentContextStateReader());
    tool.SetRenderer(&renderer);
    tool.BeginSliceDrag(Space(), 2);
    // The click must be accepted on the same pixel where the annotation lookup found the
    // structure.
    ASSERT_TRUE(tool.MouseDown(MouseButtonLeft, x, y, 0, 0));
    tool.MouseUp(MouseButtonLeft, x, y, 0, 100);
    ASSERT_EQ(structure, model.GetHighlightedStructure());

    // The scene makes the slices stale when the highlight changes.
    slices.InvalidateSlices();
    // Without the InvalidateSlices call above, the cached texture would keep the old colours (see
    // the next test).
    std::vector<std::uint32_t> after = DrawFrame();
    EXPECT_TRUE(IsSliceColour(after[y * SliceViewSize + x], 0, 255, 0)) << std::hex << after[y * SliceViewSize + x];
    int green = 0;
    for (std::uint32_t pixel : after)
        green += IsSliceColour(pixel, 0, 255, 0);
    // More than 20 green pixels shows that the whole structure is highlighted, not just the
    // clicked pixel.
    EXPECT_GT(green, 20);
}

TEST_F(SliceDrawingTest, RebuildsATextureOnlyForAnotherSliceOrWhenStale)
{
    // The centre pixel is row 32, column 32, which is index 2080.
    const int centre = (SliceViewSize / 2) * SliceViewSize + SliceViewSize / 2;
    std::uint32_t coloured = DrawFrame()[centre];
    // Not yet seen: the alpha moves no texel until the slices are stale, nor
    // does a move within the same voxel.
    model.SetAnnotationAlpha(0, false);
    // 28.4 / 56 still falls in slice 28, so this move alone must not rebuild the texture.
    model.SetMprPlanePosition(2, 28.4f / 56, false);
    EXPECT_EQ(coloured, DrawFrame()[centre]);
    slices.InvalidateSlices();
    std::uint32_t grey = DrawFrame()[centre];
    EXPECT_NE(coloured, grey);
    // With alpha 0 the section shows no structure colour, and its red, green and blue bytes are
    // equal.
    EXPECT_TRUE((grey & 0xFF) == ((grey >> 8) & 0xFF) && (grey & 0xFF) == ((grey >> 16) & 0xFF));

    const struct
    {
        float position;
        int slice;
    } positions[] = {{0.49f / 56, 0}, {0.51f / 56, 1}, {1.0f, 55}, {0.0f, 0}};
    for (const auto& p : positions)
    {
        model.SetMprPlanePosition(2, p.position, false);
        DrawFrame();
        EXPECT_EQ(p.slice, slices.GetSliceIndex(2)) << p.position;
    }
}

TEST_F(SliceDrawingTest, PicksTheNearestShownSection)
{
    // Axis 1 stays shown for the rest of this test.
    for (int axis = 0; axis < 3; ++axis)
        model.SetMprPlaneVisible(axis, true, false);
    model.SetMprPlanePosition(0, 0.5f, false);
    // Axis 2 lies at z = 14, axis 0 at x = 16.5 in scene units.
    const float diagonal = std::sqrt(0.5f);
    // Example for the third ray: the diagonal ray from x = z = -100 reaches z = 14 at x = 14,
    // before x = 16.5, so axis 2 is hit at 114 / √0.5. The fourth ray starts at x = 10 and reaches
    // x = 16.5 while z is 11.5, so axis 0 is hit first. The ray at x = 40 passes beyond the
    // 33-unit span and hits nothing.
    const struct
    {
        Vector3 origin;
        Vector3 direction;
        int axis;
        float distance;
    } rays[] = {
        {{5, 5, -100}, {0, 0, 1}, 2, 114},
        {{-100, 5, 5}, {1, 0, 0}, 0, 116.5f},
        {{-100, 5, -100}, {diagonal, 0, diagonal}, 2, 114 / diagonal},
        {{10, 5, 5}, {diagonal, 0, diagonal}, 0, 6.5f / diagonal},
        // Through the line where both meet: axis 2 keeps a tie.
        {{-83.5f, 5, -86}, {diagonal, 0, diagonal}, 2, 100 / diagonal},
        {{40, 5, -100}, {0, 0, 1}, -1, FLT_MAX},
    };
    for (const auto& ray : rays)
    {
        SCOPED_TRACE(ray.distance);
        // The value 7 matches no axis, so the checks prove that Pick writes the axis on every
        // call, a miss included.
        int axis = 7;
        EXPECT_NEAR(ray.distance, slices.Pick(ray.origin, ray.direction, &axis), 1e-3f);
        EXPECT_EQ(ray.axis, axis);
    }
    model.SetMprPlaneVisible(2, false, false);
    model.SetMprPlaneVisible(0, false, false);
    int axis = 7;
    // Axis 1 is still shown, but a ray along z with no y component runs parallel to its plane and
    // misses.
    EXPECT_EQ(FLT_MAX, slices.Pick({5, 5, -100}, {0, 0, 1}, &axis));
    EXPECT_EQ(-1, axis);
}

}
