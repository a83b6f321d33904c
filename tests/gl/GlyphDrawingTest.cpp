/*
 * Renders GLCube and GLIcosahedron silhouettes in flat white on black into a 16 x 16 framebuffer
 * and compares them character by character. It also checks that GLBeginEndScope ends its primitive
 * when an exception leaves the scope. SetUp clears and sets an orthographic view over -1..1 for
 * each test, so one pixel spans 0.125 units.
 */
#include "gl/GLBeginEndScope.h"
#include "gl/GLCube.h"
#include "gl/GLIcosahedron.h"

#include "support/OffscreenFramebuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A white silhouette on black, viewed down the z axis over -1..1.
class GlyphDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // With lighting off, covered pixels are exactly white, which Silhouette needs in order to
        // print '#'.
        glDisable(GL_LIGHTING);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -2, 2);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3ub(255, 255, 255);
    }

    // One character a pixel, rows from the top: '#' white, '.' black.
    std::vector<std::string> Silhouette() const
    {
        std::vector<std::uint32_t> pixels = framebuffer.ReadPixels();
        std::vector<std::string> rows(framebuffer.Height(), std::string(framebuffer.Width(), '?'));
        for (int y = 0; y < framebuffer.Height(); ++y) {
            for (int x = 0; x < framebuffer.Width(); ++x) {
                std::uint32_t pixel = pixels[y * framebuffer.Width() + x];
                // Any value other than pure white or opaque black becomes '?', so a partly covered
                // or shaded pixel fails the comparison.
                rows[y][x] = pixel == 0xFFFFFFFF ? '#' : pixel == 0xFF000000 ? '.' : '?';
            }
        }
        return rows;
    }

    OffscreenFramebuffer framebuffer{16, 16};
};

TEST_F(GlyphDrawing, CubeOfEdgeOneCoversTheMiddleHalf)
{
    GLCube().DrawAt(0.25f, 0, 0, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    std::vector<std::string> expected(16, "................");
    // The cube spans x -0.25..0.75 and y -0.5..0.5. (-0.25 + 1) / 0.125 = 6 up to 14 gives columns
    // 6..13, and the rows are 4..11.
    for (int row = 4; row < 12; ++row)
        expected[row] = "......########..";
    EXPECT_EQ(Silhouette(), expected);
}

// Two glyphs in one primitive, as a layer draws them: both appear, apart.
TEST_F(GlyphDrawing, IcosahedraShareOneTrianglesPrimitive)
{
    GLIcosahedron icosahedron;
    {
        GLBeginEndScope triangles(GL_TRIANGLES);
        // The centres (-0.5, 0.5) and (0.5, -0.5) fall at pixel 4 and pixel 12 from the left and
        // top, so the silhouettes span 2..5 and 10..13.
        icosahedron.Draw(-0.5f, 0.5f, 0, 0.3f, false);
        icosahedron.Draw(0.5f, -0.5f, 0, 0.3f, false);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const std::vector<std::string> expected = {
        "................",
        "................",
        "...##...........",
        "..####..........",
        "..####..........",
        "...##...........",
        "................",
        "................",
        "................",
        "................",
        "...........##...",
        "..........####..",
        "..........####..",
        "...........##...",
        "................",
        "................",
    };
    EXPECT_EQ(Silhouette(), expected);
}

TEST_F(GlyphDrawing, ScopeEndsThePrimitiveWhenDrawingThrows)
{
    // The exception unwinds through the scope, whose end has to close the primitive for the error
    // check below to pass.
    EXPECT_THROW(
        {
            GLBeginEndScope triangles(GL_TRIANGLES);
            throw std::runtime_error("drawing failed");
        },
        std::runtime_error);
    // Inside glBegin, glGetError itself would be an error.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}
