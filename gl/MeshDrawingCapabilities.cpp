/*
 * Fills MeshDrawingCapabilities from GLEW's version flags and the current context's GL_VENDOR
 * string, which stays empty when the driver gives none.
 */
#include "gl/MeshDrawingCapabilities.h"

#include <GL/glew.h>

MeshDrawingCapabilities ReadMeshDrawingCapabilities()
{
    MeshDrawingCapabilities capabilities;
    capabilities.version15 = GLEW_VERSION_1_5;
    capabilities.version21 = GLEW_VERSION_2_1;
    const GLubyte* vendor = glGetString(GL_VENDOR);
    if (vendor)
        capabilities.vendor = reinterpret_cast<const char*>(vendor);
    return capabilities;
}
