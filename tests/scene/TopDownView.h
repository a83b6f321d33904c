#pragma once

#include <GL/glew.h>

// Looks down z at (x, y), `half` voxels to each side, unlit and without a
// depth test, on a cleared black window.
inline void LookDownZ(float x, float y, float half)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(x - half, x + half, y - half, y + half, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}
