/*
 * Drives the scene's mouse tools through press, move and release calls and checks what they leave
 * in a BrainExpressionModel and in fake renderer and GL-state objects. MouseToolTest wires a
 * MovePlaneMouseTool to a fake renderer and to a FakeGLStateReader; each test sets that reader's
 * view matrices and depth value, or inspects the depth reads it records. ProbeToolTest adds a
 * probe tool over a fake space scene. The last argument of every mouse call is a time, which the
 * click rule compares. FindVoxel reads the annotation image directly to choose pixels for the
 * click test, and a free test checks CrosshairTicks.
 */
#include "../SceneFakes.h"

#include "../MeshSetFixture.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainStructure.h"
#include "atlas/Image3d.h"
#include "data/BrainExpressionModel.h"
#include "scene/tools/CrosshairTicks.h"
#include "scene/tools/MovePlaneMouseTool.h"
#include "scene/tools/PanMouseTool.h"
#include "scene/tools/ProbeMouseTool.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <typeinfo>

namespace {

// The fake renderer and every orthographic viewport are this many pixels square.
constexpr int WindowSize = 400;

// An orthographic view of the whole window in which one pixel is `unitsPerPixel`
// scene units, y upwards, and depth 0.5 lies in the plane z = 0.
GLViewState OrthographicView(float unitsPerPixel)
{
    GLViewState state;
    state.viewport[2] = WindowSize;
    state.viewport[3] = WindowSize;
    // Entries 0, 5 and 10 are the diagonal scale terms, so every scene axis is divided by
    // unitsPerPixel before projection.
    for (int i : {0, 5, 10})
        state.modelView.m[i] = 1 / unitsPerPixel;
    // Together with the translations of -1 in entries 12 and 13, these map window pixels 0..400
    // onto clip coordinates -1..1: pixel 200 lands at 2 / 400 * 200 - 1 = 0.
    state.projection.m[0] = 2.0f / WindowSize;
    state.projection.m[5] = 2.0f / WindowSize;
    state.projection.m[10] = -1;
    state.projection.m[12] = -1;
    state.projection.m[13] = -1;
    return state;
}

class MouseToolTest : public MeshSetTest
{
protected:
    MouseToolTest()
    {
        planeTool.SetRenderer(&renderer);
        // By default one pixel is one scene unit.
        glState.state = OrthographicView(1);
        for (int a = 0; a < 3; ++a)
        {
            // Each plane starts half way along its axis and the clipping box spans every axis from
            // 0 to 1, so each test starts from the same known state.
            model.SetMprPlanePosition(a, 0.5f, false);
            model.SetCuttingPlane(a, 0, true, false);
            model.SetCuttingPlane(a, 1, false, false);
        }
    }

    float Extent(int axis) const { return static_cast<float>(Space()->GetDimensions()[axis]); }
    // The smallest step of a dragged plane, in voxels along `axis`.
    float SmallestStep(int axis) const
    {
        // The tests set pixel sizes as fractions of this value, so they can express drags in steps
        // of the plane.
        return Extent(axis) / static_cast<float>(Space()->GetTissueVolumeDimensions()[0]);
    }

    // Members are initialised in declaration order, so the model exists before the renderer takes
    // its address, and glState exists before planeTool does.
    BrainExpressionModel model{atlas.get()};
    FakeSceneRenderer renderer{WindowSize, WindowSize, &model};
    FakeGLStateReader glState;
    MovePlaneMouseTool planeTool{&glState};
};

TEST_F(MouseToolTest, PanFollowsThePointerWithYUpwards)
{
    PanMouseTool pan;
    pan.SetRenderer(&renderer);
    EXPECT_TRUE(pan.MouseDown(MouseButtonMiddle, 10, 10, 0, 0));
    EXPECT_TRUE(pan.MouseMove(15, 4, 0, 1));
    EXPECT_TRUE(pan.MouseMove(15, 4, 0, 2));
    EXPECT_TRUE(pan.MouseMove(12, 9, 0, 3));
    using Step = std::pair<int, int>;
    // Each pan is the pointer's change since the previous move, with window y (which grows
    // downwards) negated. Moving from 10,10 to 15,4 gives 5,6, and a repeated point gives 0,0.
    EXPECT_EQ((std::vector<Step>{{5, 6}, {0, 0}, {-3, -5}}), renderer.pans);
}

TEST_F(MouseToolTest, PlaneMovesInSmallestStepsAndAccumulatesFromTheLastAppliedPoint)
{
    struct Move
    {
        int pointer;         // x for axis 0, y (downwards) for axis 1
        float offsetPixels;  // the plane's expected offset from the press
    };
    // Four pixels make one smallest step: three move nothing, five move.
    const Move moves[] = {{3, 0}, {5, 5}, {7, 5}, {10, 10}, {4, 4}, {4, 4}};
    for (int axis : {0, 1})
    {
        // A quarter of one step per pixel, so four pixels make one step.
        float unit = SmallestStep(axis) / 4;
        glState.state = OrthographicView(unit);
        model.SetMprPlanePosition(axis, 0.5f, false);
        planeTool.BeginSliceDrag(Space(), axis);
        EXPECT_TRUE(planeTool.MouseDown(MouseButtonLeft, 100, 100, 0, 0));
        for (const Move& move : moves)
        {
            int x = axis == 0 ? 100 + move.pointer : 100;
            // Mouse y grows downwards, so subtracting moves the pointer up the screen, the
            // positive direction for the plane along axis 1.
            int y = axis == 1 ? 100 - move.pointer : 100;
            EXPECT_TRUE(planeTool.MouseMove(x, y, 0, 10));
            // Pixels times scene units per pixel give voxels, and dividing by the extent gives the
            // plane's normalised position.
            EXPECT_NEAR(0.5f + move.offsetPixels * unit / Extent(axis), model.GetMprPlanePosition(axis), 1e-5f)
                << "axis " << axis << ", pointer moved by " << move.pointer;
        }
        EXPECT_FALSE(planeTool.MouseUp(MouseButtonLeft, 0, 0, 0, 20)) << "a drag is no click";
    }
}

TEST_F(MouseToolTest, ClipFaceDragKeepsTheModelInteractingUntilTheRelease)
{
    float unit = SmallestStep(0) / 4;
    glState.state = OrthographicView(unit);
    planeTool.BeginClipDrag(Space(), 0, true);
    // Starting a clip drag marks the model as interacting before any press.
    EXPECT_TRUE(model.IsInteracting());
    planeTool.MouseDown(MouseButtonLeft, 100, 100, 0, 0);
    planeTool.MouseMove(108, 100, 0, 10);
    // Eight pixels at a quarter step each move the low face by two steps, while the high face and
    // the slice plane keep their starting values.
    EXPECT_NEAR(8 * unit / Extent(0), model.GetCuttingPlane(0, true), 1e-5f);
    EXPECT_EQ(1.0f, model.GetCuttingPlane(0, false));
    EXPECT_EQ(0.5f, model.GetMprPlanePosition(0));
    EXPECT_FALSE(planeTool.MouseUp(MouseButtonLeft, 108, 100, 0, 20));
    EXPECT_FALSE(model.IsInteracting());
    // Ending the drag invalidates the renderer exactly once.
    EXPECT_EQ(1, renderer.invalidations);
}

TEST_F(MouseToolTest, ALostCaptureEndsAClipFaceDragAsAReleaseDoes)
{
    glState.state = OrthographicView(SmallestStep(0) / 4);
    planeTool.BeginClipDrag(Space(), 0, true);
    planeTool.MouseDown(MouseButtonLeft, 100, 100, 0, 0);
    planeTool.MouseMove(108, 100, 0, 10);
    // Losing capture ends the interaction and invalidates once, just as MouseUp does.
    planeTool.MouseCaptureLost();
    EXPECT_FALSE(model.IsInteracting());
    EXPECT_EQ(1, renderer.invalidations);
}

TEST_F(MouseToolTest, ReleaseMovesTheSeedToTheIntersectionOfThreeShownPlanes)
{
    const float positions[3] = {0.25f, 0.5f, 0.75f};
    // In the first pass plane 2 is hidden, which shows that the seed moves only when all three
    // planes are shown.
    for (bool allShown : {false, true})
    {
        float seed[3] = {0.1f, 0.1f, 0.1f};
        model.SetSeed(seed, nullptr, false);
        for (int a = 0; a < 3; ++a)
        {
            model.SetMprPlanePosition(a, positions[a], false);
            model.SetMprPlaneVisible(a, allShown || a != 2, false);
        }
        planeTool.BeginSliceDrag(Space(), 1);
        planeTool.MouseDown(MouseButtonLeft, 100, 100, 0, 0);
        // At one pixel per voxel, the ceiling of two steps is enough pixels to move plane 1 past
        // its threshold.
        planeTool.MouseMove(100, 100 - static_cast<int>(std::ceil(2 * SmallestStep(1))), 0, 10);
        planeTool.MouseUp(MouseButtonLeft, 100, 100, 0, 20);
        const float* now = model.GetSeedPosition();
        if (!allShown)
        {
            EXPECT_EQ(0.1f, now[1]);
            continue;
        }
        EXPECT_EQ(positions[0], now[0]);
        // Plane 1 moved during the drag, so the seed's y takes the plane's new position rather
        // than the 0.5 it started from.
        EXPECT_EQ(model.GetMprPlanePosition(1), now[1]);
        EXPECT_NE(positions[1], now[1]);
        EXPECT_EQ(positions[2], now[2]);
        EXPECT_EQ(Space(), model.GetSeedSpace());
    }
}

TEST_F(MouseToolTest, AViewWithoutAnInverseIgnoresTheDrag)
{
    // Zeroing m[0] leaves the projection with no inverse at the moment of the press.
    glState.state.projection = Matrix4();
    glState.state.projection.m[0] = 0;
    planeTool.BeginSliceDrag(Space(), 0);
    EXPECT_TRUE(planeTool.MouseDown(MouseButtonLeft, 100, 100, 0, 0));
    // The view becomes valid again before the move, yet the plane stays put: the view at the press
    // decides whether the drag is followed.
    glState.state = OrthographicView(1);
    EXPECT_TRUE(planeTool.MouseMove(300, 100, 0, 10));
    EXPECT_EQ(0.5f, model.GetMprPlanePosition(0));
}

// A view voxel in the plane z = 0.5 whose annotation, read straight from the
// tissue voxels around it, is `wanted` (or any non-zero value when absent).
struct AnnotatedVoxel
{
    int x, y;
    unsigned value;
};

// Maps each view voxel (x, y) in the middle z slice onto a tissue voxel by the ratio of the two
// spacings, rounded. It returns the first match, row by row, whose value fits and whose whole 3 x
// 3 x 3 neighbourhood shares that value, so rounding in the tool cannot land on a different
// annotation. It returns nullopt when no voxel qualifies.
std::optional<AnnotatedVoxel> FindVoxel(AtlasSpace* space, std::optional<unsigned> wanted)
{
    Image3d* annotation = space->GetAnnotationImage();
    const unsigned* t = annotation->GetDimensions();
    const float* ts = annotation->GetSpacing();
    const float* vs = space->GetViewVolumeSpacing();
    const unsigned* d = space->GetDimensions();
    // Indices run x fastest; voxels are read as 8-bit when the pixel type is unsigned char and as
    // 16-bit otherwise.
    auto at = [&](long i, long j, long k) -> unsigned {
        std::size_t index = static_cast<std::size_t>(i + j * long(t[0]) + k * long(t[0]) * long(t[1]));
        if (annotation->PixelType() == typeid(unsigned char))
            return static_cast<const std::uint8_t*>(annotation->ConstData())[index];
        return static_cast<const std::uint16_t*>(annotation->ConstData())[index];
    };
    // The slice d[2] / 2 uses integer division, matching the plane position that the click test
    // sets from the same expression.
    long k = std::lround(static_cast<float>(d[2] / 2) * vs[2] / ts[2]);
    for (unsigned y = 1; y + 1 < d[1]; ++y)
        for (unsigned x = 1; x + 1 < d[0]; ++x)
        {
            long i = std::lround(static_cast<float>(x) * vs[0] / ts[0]);
            long j = std::lround(static_cast<float>(y) * vs[1] / ts[1]);
            // Skips tissue voxels on or next to the border, so the neighbourhood reads stay inside
            // the image.
            if (i < 1 || j < 1 || k < 1 || i + 1 >= long(t[0]) || j + 1 >= long(t[1]) || k + 1 >= long(t[2]))
                continue;
            unsigned value = at(i, j, k);
            if (wanted ? value != *wanted : value == 0)
                continue;
            bool uniform = true;
            for (long dk = -1; dk <= 1; ++dk)
                for (long dj = -1; dj <= 1; ++dj)
                    for (long di = -1; di <= 1; ++di)
                        uniform = uniform && at(i + di, j + dj, k + dk) == value;
            if (uniform)
                return AnnotatedVoxel{int(x), int(y), value};
        }
    return std::nullopt;
}

TEST_F(MouseToolTest, AQuickClickOnASectionHighlightsTheStructureUnderIt)
{
    auto structure = FindVoxel(Space(), std::nullopt);
    auto background = FindVoxel(Space(), 0u);
    ASSERT_TRUE(structure && background);
    // Puts the axial plane on the slice that FindVoxel searched.
    model.SetMprPlanePosition(2, static_cast<float>(Space()->GetDimensions()[2] / 2) / Extent(2), false);
    // The root structure is set before each click as a marker: finding it afterwards shows that
    // the highlight was left alone.
    const BrainStructure* other = Structure("root");

    struct Click
    {
        const char* what;
        int x, y;
        int held;
        bool result;
        bool readsDepth;
        std::optional<unsigned> highlighted;  // absent: left as it was
    };
    // Holds of 100 and 500 ms count as clicks and read the depth, while 501 ms returns false and
    // leaves the highlight. Points outside the window still return true, but read no depth and
    // leave the highlight.
    const Click clicks[] = {
        {"a structure", structure->x, structure->y, 100, true, true, structure->value},
        {"the background", background->x, background->y, 500, true, true, 0},
        {"a slow click", structure->x, structure->y, 501, false, false, std::nullopt},
        {"outside the window", WindowSize + 3, structure->y, 100, true, false, std::nullopt},
        {"above the window", structure->x, -1, 100, true, false, std::nullopt},
    };
    for (const Click& c : clicks)
    {
        model.SetHighlightedStructure(other, false);
        glState.depthReads.clear();
        glState.depth = 0.3f;
        planeTool.BeginSliceDrag(Space(), 2);
        // FindVoxel rows count upwards from the bottom and mouse rows count downwards, so row y
        // becomes WindowSize - 1 - y; a y of -1 gives 400, just past the window.
        int windowY = WindowSize - 1 - c.y;
        planeTool.MouseDown(MouseButtonLeft, c.x, windowY, 0, 1000);
        EXPECT_EQ(c.result, planeTool.MouseUp(MouseButtonLeft, c.x, windowY, 0, 1000 + c.held)) << c.what;
        EXPECT_EQ(c.readsDepth, !glState.depthReads.empty()) << c.what;
        if (c.readsDepth)
        {
            // The depth is read at the bottom-up pixel, not at the mouse row.
            EXPECT_EQ((std::pair<int, int>{c.x, c.y}), glState.depthReads[0]) << c.what;
        }
        const BrainStructure* now = model.GetHighlightedStructure();
        if (!c.highlighted)
            EXPECT_EQ(other, now) << c.what;
        else if (*c.highlighted == 0)
            EXPECT_EQ(nullptr, now) << c.what;
        else
            ASSERT_TRUE(now && now->annotationId == *c.highlighted) << c.what;
    }
}

class ProbeToolTest : public MouseToolTest
{
protected:
    ProbeToolTest()
    {
        // Puts the seed at the centre of the space with its marker shown, since a hidden marker
        // takes no press.
        float middle[3] = {0.5f, 0.5f, 0.5f};
        model.SetSeed(middle, Space(), false);
        probe.ShowSeedMarker(true);
    }

    float GlyphRadius() const
    {
        // The glyph's radius in view voxels: 2.5 tissue voxels, converted by the ratio of tissue
        // spacing to view spacing along x.
        return Space()->GetTissueVolumeSpacing()[0] / Space()->GetViewVolumeSpacing()[0] * 2.5f;
    }

    // view is declared before probe, which takes its address.
    FakeSpaceScene view{&renderer, Space()};
    ProbeMouseTool probe{&view, &glState};
};

TEST_F(ProbeToolTest, DraggingMovesTheSeedAndPastTheFarEdgeWrapsToZero)
{
    EXPECT_TRUE(probe.MouseDown(MouseButtonLeft, 50, 50, 0, 0));
    EXPECT_TRUE(probe.MouseMove(54, 47, 0, 10));
    const float* seed = model.GetSeedPosition();
    // At one pixel per voxel, the seed moves 4 / Extent along x, and the 3-pixel rise on screen (y
    // falling from 50 to 47) adds 3 / Extent along y.
    EXPECT_NEAR(0.5f + 4 / Extent(0), seed[0], 1e-6f);
    EXPECT_NEAR(0.5f + 3 / Extent(1), seed[1], 1e-6f);
    EXPECT_EQ(0.5f, seed[2]);
    EXPECT_EQ(Space(), model.GetSeedSpace());

    // Releasing half the extent further right would carry x past 1, so the seed wraps to 0 while y
    // keeps its dragged value.
    EXPECT_TRUE(probe.MouseUp(MouseButtonLeft, 54 + static_cast<int>(Extent(0) / 2), 47, 0, 20));
    EXPECT_EQ(0.0f, model.GetSeedPosition()[0]);
    EXPECT_NEAR(0.5f + 3 / Extent(1), model.GetSeedPosition()[1], 1e-6f);
}

TEST_F(ProbeToolTest, AHiddenMarkerTakesNoPress)
{
    probe.ShowSeedMarker(false);
    EXPECT_FALSE(probe.MouseDown(MouseButtonLeft, 50, 50, 0, 0));
}

TEST_F(ProbeToolTest, RaysPickTheGlyphOnlyInsideTheClippingBox)
{
    float r = GlyphRadius();
    Vector3 seed{Extent(0) / 2, Extent(1) / 2, Extent(2) / 2};
    Vector3 along{0, 0, 1};
    auto from = [&](float dx) { return Vector3{seed.x + dx, seed.y, seed.z - 100}; };

    // On a hit, Pick returns the ray origin's distance to the glyph's centre minus the radius, not
    // the distance along the ray. A ray 0.9 r off the axis gives sqrt(100 * 100 + 0.81 r * r) - r,
    // and one 1.1 r off misses with FLT_MAX.
    EXPECT_NEAR(100 - r, probe.Pick(from(0), along), 1e-3f);
    EXPECT_NEAR(std::sqrt(100 * 100 + 0.81f * r * r) - r, probe.Pick(from(0.9f * r), along), 1e-3f);
    EXPECT_EQ(FLT_MAX, probe.Pick(from(1.1f * r), along));

    // A low x face exactly through the seed still allows the pick; one past it at 0.6 does not,
    // and neither does a high z face at 0.4, below the seed.
    model.SetCuttingPlane(0, 0.5f, true, false);
    EXPECT_NEAR(100 - r, probe.Pick(from(0), along), 1e-3f) << "the box's faces belong to it";
    model.SetCuttingPlane(0, 0.6f, true, false);
    EXPECT_EQ(FLT_MAX, probe.Pick(from(0), along));
    model.SetCuttingPlane(0, 0, true, false);
    model.SetCuttingPlane(2, 0.4f, false, false);
    EXPECT_EQ(FLT_MAX, probe.Pick(from(0), along));
}

TEST(CrosshairTicks, FallEveryThousandUnitsFromTheOrigin)
{
    struct Case
    {
        float spacing[3];
        int axis;
        float origin;
        unsigned extent;
        std::vector<float> ticks;
    };
    // Ticks are voxel positions below extent, one tick step apart; an extent of 0, a zero spacing
    // or a step too small to advance gives no ticks.
    const Case cases[] = {
        // 1000 / 25 = 40 voxels; 5700 lies 20 past a multiple of 40.
        {{25, 25, 25}, 0, 5700, 130, {20, 60, 100}},
        {{25, 25, 25}, 0, -30, 100, {10, 50, 90}},
        {{25, 50, 25}, 1, 0, 61, {0, 20, 40, 60}},
        // From 1000 along x the step is 10000 units: 10 voxels, 5 along y.
        {{1000, 2000, 1000}, 1, 12.5f, 20, {2, 7, 12, 17}},
        {{1000, 1000, 1000}, 2, 0, 25, {0, 10, 20}},
        {{25, 25, 25}, 0, 0, 0, {}},
        {{25, 0, 25}, 1, 0, 100, {}},
        // A huge spacing on one axis: a step of 1e-5 voxels would ask for
        // ten million ticks, and float steps that small stop advancing.
        {{25, 1e8f, 25}, 1, 0, 100, {}},
        {{25, 25, 1e8f}, 2, 3e6f, 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.ticks, CrosshairTicks(c.spacing, c.axis, c.origin, c.extent))
            << "spacing " << c.spacing[c.axis] << ", origin " << c.origin;
    // A step of 1/32 voxel: 992 ticks are drawn, 1024 would not be.
    const float dense[3] = {25, 32000, 25};
    // With a step of 1/32 voxel, 31 voxels take 992 ticks, but 32 voxels would take 1024, which is
    // too many, so the list comes back empty rather than cut short.
    EXPECT_EQ(CrosshairTicks(dense, 1, 0, 31).size(), 992u);
    EXPECT_TRUE(CrosshairTicks(dense, 1, 0, 32).empty());
}

}
