#include "gl/GLTriangleMesh.h"

#include "support/Fixtures.h"
#include "support/OffscreenFramebuffer.h"
#include "support/TemporaryFolder.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

// The front faces of a mesh, white on black, seen down the z axis.
std::vector<std::uint32_t> FrontFaces(const GLTriangleMesh& mesh)
{
    OffscreenFramebuffer framebuffer(32, 32);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 2, -2, 2, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3ub(255, 255, 255);
    mesh.Draw();
    glDisable(GL_CULL_FACE);
    return framebuffer.ReadPixels();
}

// Strips of either parity joined into one strip keep their winding: the
// long strips of the demo atlas maker and one strip a triangle show the
// same front faces, with back faces culled.
TEST(TriangleMeshDrawing, JoinedStripsKeepTheirWinding)
{
    TemporaryFolder folder;
    ASSERT_EQ(RunFixtureScript("make_strip_meshes.py",
                               {(std::filesystem::path(CORVANE_TEST_SOURCE_DIR) / "../tools").string(),
                                folder.Path().string()}),
              0);
    GLTriangleMesh strips;
    strips.Load((folder / "strips.msh").c_str(), true);
    GLTriangleMesh triangles;
    triangles.Load((folder / "triangles.msh").c_str(), true);

    std::vector<std::uint32_t> fromStrips = FrontFaces(strips);
    std::vector<std::uint32_t> fromTriangles = FrontFaces(triangles);
    EXPECT_EQ(fromStrips, fromTriangles);
    // The ellipse of radii 0.8 and 1.2 covers about 19% of the view, solid.
    auto lit = std::count(fromStrips.begin(), fromStrips.end(), 0xFFFFFFFFu);
    EXPECT_GT(lit, 32 * 32 * 15 / 100);
    EXPECT_LT(lit, 32 * 32 * 23 / 100);
    EXPECT_EQ(fromStrips[16 * 32 + 16], 0xFFFFFFFFu);
}

}
