/*
 * Supplies the reader that asks the current GL context for the viewport, the matrices and
 * single-pixel depth.
 */
#include "scene/common/GLStateReader.h"

#include <GL/glew.h>

namespace {

class CurrentContextReader : public GLStateReader
{
public:
    GLViewState ReadViewState() override
    {
        GLViewState state;
        glGetIntegerv(GL_VIEWPORT, state.viewport);
        glGetFloatv(GL_MODELVIEW_MATRIX, state.modelView.m);
        glGetFloatv(GL_PROJECTION_MATRIX, state.projection.m);
        return state;
    }

    float ReadDepth(int x, int y) override
    {
        // If glReadPixels writes nothing, the default of 1.0 is returned.
        float depth = 1.0f;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    }
};

}

GLStateReader* CurrentContextStateReader()
{
    // Built on the first call, and the same instance is returned every time.
    static CurrentContextReader reader;
    return &reader;
}
