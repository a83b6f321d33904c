/*
 * Checks how GL errors become text. CollectGLErrors reads codes from a given source until
 * GL_NO_ERROR and writes one line per code, naming the code in decimal, its description and the
 * step. CheckGLError does the same with the current context's real error flag and throws only when
 * asked to.
 */
#include "gl/CheckGLError.h"

#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(CheckGLError, TurnsEveryPendingErrorIntoOneLine)
{
    struct Case
    {
        std::vector<GLenum> pending;
        std::string text;
    };
    // An empty list yields an empty string, two pending codes yield two lines in order, and
    // GL_INVALID_FRAMEBUFFER_OPERATION is described as unknown.
    const Case cases[] = {
        {{}, ""},
        {{GL_INVALID_ENUM, GL_OUT_OF_MEMORY},
         "OpenGL error 1280: invalid enum in Upload\nOpenGL error 1285: out of memory in Upload\n"},
        {{GL_INVALID_VALUE}, "OpenGL error 1281: invalid value in Upload\n"},
        {{GL_INVALID_OPERATION}, "OpenGL error 1282: invalid operation in Upload\n"},
        {{GL_STACK_OVERFLOW}, "OpenGL error 1283: stack overflow in Upload\n"},
        {{GL_STACK_UNDERFLOW}, "OpenGL error 1284: stack underflow in Upload\n"},
        {{GL_INVALID_FRAMEBUFFER_OPERATION}, "OpenGL error 1286: unknown in Upload\n"},
    };
    for (const Case& c : cases)
    {
        std::size_t next = 0;
        const std::string text = CollectGLErrors("Upload", [&] {
            return next < c.pending.size() ? c.pending[next++] : static_cast<GLenum>(GL_NO_ERROR);
        });
        EXPECT_EQ(text, c.text);
        // Every pending code must have been consumed, so none is left behind for a later check.
        EXPECT_EQ(next, c.pending.size());
    }
}

TEST(CheckGLError, ThrowsOnARealErrorAndClearsTheFlag)
{
    // glEnable rejects this argument with GL_INVALID_ENUM, as the expected text shows.
    glEnable(0x7FFF);
    EXPECT_EQ(ThrownText<std::runtime_error>([] { CheckGLError("Enable", true); }), "OpenGL error 1280: invalid enum in Enable\n");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    glEnable(0x7FFF);
    // With false, the error is still read and cleared but not thrown, as the next line confirms.
    EXPECT_NO_THROW(CheckGLError("Enable", false));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // With nothing pending, no exception is thrown even when throwing is asked for.
    EXPECT_NO_THROW(CheckGLError("Enable", true));
}

}
