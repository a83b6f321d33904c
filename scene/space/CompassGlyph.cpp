#include "scene/space/CompassGlyph.h"

#include "gl/GLCube.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <memory>

namespace {

using Quadric = std::unique_ptr<GLUquadric, decltype(&gluDeleteQuadric)>;

// Base radius 1 at (x, y, z), tip one unit along z before the scaling. One
// stack gives the same cone as more (its normals depend on the slice only),
// and Mesa's display lists lose memory when they merge the strips of several
// stacks.
void Cone(GLUquadric* quadric, float x, float y, float z, float rotateX, float sx, float sy, float sz)
{
    glPushMatrix();
    glTranslatef(x, y, z);
    if (rotateX != 0.0f)
        glRotatef(rotateX, 1, 0, 0);
    glScalef(sx, sy, sz);
    gluCylinder(quadric, 1, 0, 1, 10, 1);
    glPopMatrix();
}

}

void DrawCompassAxes(float greenConeY, float greenConeAngle)
{
    const GLCube cube;
    Quadric quadric(gluNewQuadric(), &gluDeleteQuadric);
    glColor4f(1, 0, 0, 1);
    cube.DrawScaled(2, 0.15f, 0.15f);
    cube.Draw(1.4f, 0, 0, 0.4f, 0.1f, 0.1f);
    cube.Draw(-1.4f, 0, 0, 0.4f, 0.1f, 0.1f);
    cube.Draw(-1.4f, 0, 0, 0.1f, 0.4f, 0.1f);
    cube.Draw(-1.4f, 0, 0, 0.1f, 0.1f, 0.4f);
    glColor4f(0, 1, 0, 1);
    cube.DrawScaled(0.15f, 2, 0.15f);
    Cone(quadric.get(), 0, greenConeY, 0, greenConeAngle, 0.25f, 0.25f, 0.25f);
    glColor4f(1, 1, 0, 1);
    cube.DrawScaled(0.15f, 0.15f, 2);
    Cone(quadric.get(), 0, 0, 1, 0, 0.25f, 0.25f, 0.25f);
    Cone(quadric.get(), 0, 0, -1, 0, 0.25f, 0.25f, -0.25f);
}
