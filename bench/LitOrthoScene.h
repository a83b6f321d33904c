#pragma once

#include <GL/glew.h>

// The fixed-function state the drawing benchmarks and their floors share: an
// orthographic view over width x height pixels and +-depth, depth test, one
// light and colour-tracked material, as the scene layers draw.
inline void SetUpLitOrthoScene(double width, double height, double depth)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -depth, depth);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
}
