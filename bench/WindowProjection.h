#pragma once

// The viewport, projection and depth test a flat frame draws in (a window's
// pixels, an orthographic box), read from the program's context after a
// frame and set once in a floor's own.

#include <GL/glew.h>

#include <array>

namespace bench {

struct WindowProjection
{
    std::array<GLint, 4> viewport{};
    std::array<float, 16> projection{};
    GLint depthFunction = GL_LESS;
    GLboolean depthTest = GL_FALSE;

    static WindowProjection Read()
    {
        WindowProjection state;
        glGetIntegerv(GL_VIEWPORT, state.viewport.data());
        glGetFloatv(GL_PROJECTION_MATRIX, state.projection.data());
        glGetIntegerv(GL_DEPTH_FUNC, &state.depthFunction);
        state.depthTest = glIsEnabled(GL_DEPTH_TEST);
        return state;
    }

    // Leaves the model-view matrix current, as the identity.
    void Apply() const
    {
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection.data());
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDepthFunc(static_cast<GLenum>(depthFunction));
        if (depthTest)
            glEnable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 0);
    }
};

// The frame's overlays alone: what it draws with the depth test off. The
// frame is painted once with every depth-tested fragment refused.
template <class Paint, class Read> auto PixelsDrawnWithoutDepthTest(Paint paint, Read read)
{
    GLint depthFunction = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
    glDepthFunc(GL_NEVER);
    paint();
    auto pixels = read();
    glDepthFunc(static_cast<GLenum>(depthFunction));
    return pixels;
}

}
