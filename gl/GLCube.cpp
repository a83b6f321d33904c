/*
 * Draws an axis-aligned box from eight fixed corners and a shared table of six faces, each face
 * its own glBegin/glEnd quad; DrawScaled and DrawAt only choose Draw's offset and scale.
 */
#include "gl/GLCube.h"

#include "gl/GLBeginEndScope.h"

namespace {

// Each face lists four corner indices and its outward normal; face 0 uses corners 0 to 3, all at x
// = -0.5, hence normal (-1, 0, 0).
const std::array<GLCube::Face, 6> kCubeFaces = {{
    {{0, 1, 2, 3}, {-1, 0, 0}},
    {{3, 2, 6, 7}, {0, 1, 0}},
    {{7, 6, 5, 4}, {1, 0, 0}},
    {{4, 5, 1, 0}, {0, -1, 0}},
    {{5, 6, 2, 1}, {0, 0, -1}},
    {{7, 4, 0, 3}, {0, 0, 1}},
}};

}

GLCube::GLCube()
    : corners{{
          {-0.5f, -0.5f, 0.5f},
          {-0.5f, -0.5f, -0.5f},
          {-0.5f, 0.5f, -0.5f},
          {-0.5f, 0.5f, 0.5f},
          {0.5f, -0.5f, 0.5f},
          {0.5f, -0.5f, -0.5f},
          {0.5f, 0.5f, -0.5f},
          {0.5f, 0.5f, 0.5f},
      }}
{
}

const std::array<GLCube::Face, 6>& GLCube::Faces()
{
    return kCubeFaces;
}

void GLCube::Draw(float x, float y, float z, float sx, float sy, float sz) const
{
    for (const Face& face : kCubeFaces) {
        GLBeginEndScope quad(GL_QUADS);
        glNormal3fv(face.normal.data());
        for (int index : face.corners) {
            const std::array<float, 3>& c = corners[index];
            glVertex3f(c[0] * sx + x, c[1] * sy + y, c[2] * sz + z);
        }
    }
}

void GLCube::DrawScaled(float sx, float sy, float sz) const
{
    Draw(0, 0, 0, sx, sy, sz);
}

void GLCube::DrawAt(float x, float y, float z, float size) const
{
    Draw(x, y, z, size, size, size);
}
