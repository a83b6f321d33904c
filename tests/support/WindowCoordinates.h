#pragma once

#include "support/OffscreenFramebuffer.h"

#include <GL/glew.h>

// Window coordinates on the framebuffer, as overlays draw: origin at the
// lower left, one unit a pixel; cleared to opaque black.
inline void UseWindowCoordinates(const OffscreenFramebuffer& framebuffer)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, framebuffer.Width(), 0, framebuffer.Height(), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
