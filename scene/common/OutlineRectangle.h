#pragma once

#include "gl/GLBeginEndScope.h"

#include <GL/glew.h>

// The outline of a rectangle between two corners, as one line loop in the
// current colour.
inline void OutlineRectangle(int x0, int y0, int x1, int y1)
{
    GLBeginEndScope outline(GL_LINE_LOOP);
    glVertex2i(x0, y0);
    glVertex2i(x1, y0);
    glVertex2i(x1, y1);
    glVertex2i(x0, y1);
}
