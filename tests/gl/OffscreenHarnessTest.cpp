#include "support/OffscreenFramebuffer.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The drawing tests rely on fixed-function GL and on framebuffer read-back
// with rows from the top: this shows both work on the test machine.
TEST(OffscreenHarness, CompatibilityContextWithOldEntryPoints)
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_NE(std::string(version).find("Compatibility Profile"), std::string::npos) << version;
    EXPECT_TRUE(GLEW_VERSION_1_2);
    EXPECT_TRUE(GLEW_ARB_framebuffer_object || GLEW_VERSION_3_0);
}

TEST(OffscreenHarness, FixedFunctionDrawingReadsBackTopRowFirst)
{
    OffscreenFramebuffer framebuffer(4, 2);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 4, 0, 2, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A red band over the upper row, in GL's bottom-up coordinates.
    glColor3ub(255, 0, 0);
    glBegin(GL_QUADS);
    glVertex2f(0, 1);
    glVertex2f(4, 1);
    glVertex2f(4, 2);
    glVertex2f(0, 2);
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const std::uint32_t red = 0xFF0000FF;
    const std::uint32_t blue = 0xFFFF0000;
    const std::vector<std::uint32_t> expected = {red, red, red, red, blue, blue, blue, blue};
    EXPECT_EQ(framebuffer.ReadPixels(), expected);
}

}
