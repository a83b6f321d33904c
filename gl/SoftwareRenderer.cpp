/*
 * Recognises Mesa's software rasterisers by a substring search of a GL_RENDERER string, given
 * directly or read from the current context.
 */
#include "gl/SoftwareRenderer.h"

#include <GL/glew.h>

bool IsSoftwareRenderer(const std::string& glRenderer)
{
    for (const char* name : {"llvmpipe", "softpipe", "swrast"}) {
        if (glRenderer.find(name) != std::string::npos)
            return true;
    }
    return false;
}

bool IsCurrentRendererSoftware()
{
    // A null string, as on a GL error, counts as not software.
    const GLubyte* renderer = glGetString(GL_RENDERER);
    return renderer && IsSoftwareRenderer(reinterpret_cast<const char*>(renderer));
}
