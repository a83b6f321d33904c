/*
 * Checks that the point-set glyphs and the clip box reach the expected pixels and selection names,
 * rendering into a 64-pixel-square offscreen framebuffer and reading it back. Points come from the
 * PointSetTest base. WidthInColour measures a glyph by counting pixels of one colour along the
 * middle row. NamesDrawn runs any draw in GL selection mode and gathers the names of every hit
 * record into a set.
 */
#include "../../scenelogic/layers/SamplePointsFixture.h"
#include "../TopDownView.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "gl/GLIcosahedron.h"
#include "scene/layers/CuttingPlaneRenderer.h"
#include "scene/layers/PointSetRenderer.h"

#include "support/OffscreenFramebuffer.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr int Size = 64;

bool IsColour(std::uint32_t pixel, int r, int g, int b)
{
    // Red sits in the low byte, then green, then blue, and each channel may be one off for
    // rounding; 0xFF00CC00 matches (0, 204, 0).
    return std::abs(int(pixel & 0xFF) - r) <= 1 && std::abs(int((pixel >> 8) & 0xFF) - g) <= 1
        && std::abs(int((pixel >> 16) & 0xFF) - b) <= 1;
}

// Looks down z at (16, 10), two voxels a pixel.
void LookAtTheMiddle()
{
    LookDownZ(16, 10, 64);
}

// The names hit by drawing everything in a selection pass.
template <typename DrawFunction>
std::set<GLuint> NamesDrawn(DrawFunction draw)
{
    // Each hit record takes three words plus its names. If the records overflow the buffer,
    // glRenderMode returns -1 and the loop below adds nothing.
    std::vector<GLuint> buffer(512);
    glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    draw();
    GLint hits = glRenderMode(GL_RENDER);
    std::set<GLuint> names;
    // A record is its name count, its minimum and maximum depth, then its names. A record {1,
    // zmin, zmax, 107} adds 107 and moves at on by 4.
    for (GLint hit = 0, at = 0; hit < hits; ++hit)
    {
        GLuint count = buffer[at];
        names.insert(buffer.begin() + at + 3, buffer.begin() + at + 3 + count);
        at += 3 + static_cast<GLint>(count);
    }
    return names;
}

class PointSetDrawingTest : public PointSetTest
{
protected:
#if defined(__SANITIZE_ADDRESS__)
    // Once the context has drawn in selection mode, Mesa's software driver
    // keeps a buffer that it never frees.
    __lsan::ScopedDisabler driverBuffers;
#endif

    // Pixels of the glyph's colour along the window's middle row.
    int WidthInColour(PointSetRenderer& points, int r, int g, int b)
    {
        LookAtTheMiddle();
        points.Draw(0);
        std::vector<std::uint32_t> pixels = framebuffer.ReadPixels();
        return static_cast<int>(std::count_if(pixels.begin() + Size * (Size / 2), pixels.begin() + Size * (Size / 2 + 1),
                                              [&](std::uint32_t p) { return IsColour(p, r, g, b); }));
    }

    OffscreenFramebuffer framebuffer{Size, Size};
};

TEST_F(PointSetDrawingTest, GlyphsGrowWithVolumeAndHighlightAndSkipEmptyOrSwitchedOffPoints)
{
    // The second point, given the extra 0, is the one the selection check below expects to be left
    // out.
    Points() = {Point(16, 10, 14, "ISO"), Point(30, 10, 14, "HIP", 0)};
    PointSetRenderer points(&view);
    // reach is the largest x among the icosahedron's vertices. A glyph of radius r therefore spans
    // 2 * r * reach voxels, and half that in pixels at two voxels a pixel.
    float reach = 0;
    for (const GLIcosahedron::Vertex& vertex : GLIcosahedron::Vertices())
        reach = std::max(reach, vertex[0]);

    // Radius 40 voxels, or 44 highlighted; the structure's colour at 70 % or
    // green. ISO is (112, 255, 113).
    EXPECT_NEAR(2 * 40 * reach / 2, WidthInColour(points, 78, 178, 79), 1.0);
    model->SetHighlightedStructure(Structure("ISO"), false);
    EXPECT_NEAR(2 * 44 * reach / 2, WidthInColour(points, 0, 204, 0), 1.0);
    const GLuint isocortex = static_cast<GLuint>(Structure("ISO")->index);
    EXPECT_EQ(std::set<GLuint>{100 + isocortex}, NamesDrawn([&] { points.Draw(100); }))
        << "named by structure, the empty point left out";

    // Everything merged with the samples' own mask using false is expected to switch the samples'
    // structure off, so no green pixel is left.
    StructureMask others = atlas->GetOntology()->CreateFullStructureMask();
    others.Merge(samplesRecord->selfMask, false);
    model->SetAtlasStructures(others, false);
    EXPECT_EQ(0, WidthInColour(points, 0, 204, 0));
}

TEST_F(PointSetDrawingTest, TheClipBoxDrawsGreenOutlinesAndNamesEveryFaceWhenSelecting)
{
    CuttingPlaneRenderer box(&*model, Space());
    model->SetCuttingPlane(0, 0.25f, true, false);
    LookAtTheMiddle();
    box.Draw(false, 0);
    std::vector<std::uint32_t> pixels = framebuffer.ReadPixels();
    EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return IsColour(p, 0, 128, 0); }), 40);
    // Turned, so that no face is seen edge-on.
    glTranslatef(16, 10, 14);
    glRotatef(30, 1, 1, 0);
    glTranslatef(-16, -10, -14);
    // With base 10, the six faces are expected to be named 10 to 15.
    EXPECT_EQ((std::set<GLuint>{10, 11, 12, 13, 14, 15}), NamesDrawn([&] { box.Draw(true, 10); }));
}

}
