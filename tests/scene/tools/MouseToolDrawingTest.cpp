/*
 * Checks, in an offscreen framebuffer, that the reader of the current GL context returns the
 * viewport, matrices and window depths just set, and that the probe tool draws its crosshair and
 * seed glyph in the expected colours. ProbeDrawingTest puts the seed in the middle of the space
 * and sets an orthographic projection around it before each test body. The probe reads its view
 * state through that same context reader, so it draws into a known frame. The tests then count the
 * pixels of each colour.
 */
#include "../../scenelogic/MeshSetFixture.h"
#include "../../scenelogic/SceneFakes.h"

#include "atlas/AtlasSpace.h"
#include "data/BrainExpressionModel.h"
#include "scene/common/GLStateReader.h"
#include "scene/tools/ProbeMouseTool.h"

#include "support/OffscreenFramebuffer.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int ToolViewSize = 64;

// Red is the low byte, then green, then blue. Each channel may differ by one, so rounded colours
// still count.
int CountColour(const std::vector<std::uint32_t>& pixels, int r, int g, int b)
{
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [&](std::uint32_t p) {
        return std::abs(int(p & 0xFF) - r) <= 1 && std::abs(int((p >> 8) & 0xFF) - g) <= 1
            && std::abs(int((p >> 16) & 0xFF) - b) <= 1;
    }));
}

TEST(CurrentContextStateReader, ReadsTheViewportMatricesAndDepth)
{
    OffscreenFramebuffer framebuffer(16, 16);
    glViewport(2, 3, 10, 11);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 10, 0, 11, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    // Moved back to z = 0 by the translation: depth 0.5.
    glVertex3f(-1, -2, -3);
    glVertex3f(4, -2, -3);
    glVertex3f(4, 3, -3);
    glVertex3f(-1, 3, -3);
    glEnd();
    glDisable(GL_DEPTH_TEST);

    GLStateReader* reader = CurrentContextStateReader();
    GLViewState state = reader->ReadViewState();
    EXPECT_EQ((std::vector<int>{2, 3, 10, 11}), std::vector<int>(state.viewport, state.viewport + 4));
    // m[14] is the z translation of the column-major matrix; m[0] of the projection is 2 / (right
    // - left).
    EXPECT_EQ(3.0f, state.modelView.m[14]);
    EXPECT_FLOAT_EQ(2.0f / 10, state.projection.m[0]);
    // (4, 5) lies inside the quad, which spans window x 2 to 7 and y 3 to 8. (14, 14) lies outside
    // the viewport and keeps the cleared depth 1.
    EXPECT_NEAR(0.5f, reader->ReadDepth(4, 5), 1e-4f);
    EXPECT_EQ(1.0f, reader->ReadDepth(14, 14));
}

class ProbeDrawingTest : public MeshSetTest
{
protected:
    ProbeDrawingTest()
    {
        float middle[3] = {0.5f, 0.5f, 0.5f};
        model.SetSeed(middle, Space(), false);
        const unsigned* d = Space()->GetDimensions();
        float r = Space()->GetTissueVolumeSpacing()[0] / Space()->GetViewVolumeSpacing()[0] * 2.5f;
        float cx = static_cast<float>(d[0]) / 2, cy = static_cast<float>(d[1]) / 2;
        // The glyph's radius is an eighth of the frame; the crosshair lies
        // in the plane of the seed, the glyph reaches out of it.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(cx - 4 * r, cx + 4 * r, cy - 4 * r, cy + 4 * r, -10000, 10000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Members are built before the constructor body runs, so the framebuffer exists before the
    // body's GL calls.
    OffscreenFramebuffer framebuffer{ToolViewSize, ToolViewSize};
    BrainExpressionModel model{atlas.get()};
    FakeSceneRenderer renderer{ToolViewSize, ToolViewSize, &model};
    FakeSpaceScene view{&renderer, Space()};
    ProbeMouseTool probe{&view, CurrentContextStateReader()};
};

TEST_F(ProbeDrawingTest, DrawsTheGlyphOnlyWhenShownRedAtRestAndGreenWhileDragged)
{
    // With the marker not shown there are no red glyph pixels, yet there are more crosshair pixels
    // than one row of the view.
    probe.Draw(false, 0);
    std::vector<std::uint32_t> hidden = framebuffer.ReadPixels();
    EXPECT_EQ(0, CountColour(hidden, 217, 89, 89));
    EXPECT_GT(CountColour(hidden, 128, 153, 128), ToolViewSize) << "the crosshair is always drawn";

    probe.ShowSeedMarker(true);
    glClear(GL_COLOR_BUFFER_BIT);
    probe.Draw(false, 0);
    EXPECT_GT(CountColour(framebuffer.ReadPixels(), 217, 89, 89), 100);

    ASSERT_TRUE(probe.MouseDown(MouseButtonLeft, ToolViewSize / 2, ToolViewSize / 2, 0, 0));
    glClear(GL_COLOR_BUFFER_BIT);
    probe.Draw(false, 0);
    std::vector<std::uint32_t> dragged = framebuffer.ReadPixels();
    EXPECT_EQ(0, CountColour(dragged, 217, 89, 89));
    EXPECT_GT(CountColour(dragged, 89, 217, 89), 100);
}

}
