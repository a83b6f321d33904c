#include "gl/GLOctahedron.h"

#include "gl/GLBeginEndScope.h"

#include <cmath>

namespace {

using Corner = GLOctahedron::Corner;

const std::array<std::array<Corner, 3>, 8> faces = {{
    {Corner::A, Corner::B, Corner::C},
    {Corner::A, Corner::C, Corner::D},
    {Corner::A, Corner::D, Corner::E},
    {Corner::A, Corner::E, Corner::B},
    {Corner::F, Corner::B, Corner::C},
    {Corner::F, Corner::C, Corner::D},
    {Corner::F, Corner::D, Corner::E},
    {Corner::F, Corner::E, Corner::B},
}};

// The rim in drawing order; each fan closes on its first corner again.
const std::array<Corner, 5> rim = {Corner::B, Corner::C, Corner::D, Corner::E, Corner::B};

}

const std::array<std::array<Corner, 3>, 8>& GLOctahedron::Faces()
{
    return faces;
}

GLOctahedron::GLOctahedron()
    : corners{{
          {0, 0.5f, 0},
          {-0.5f, 0, 0},
          {0, 0, 0.5f},
          {0.5f, 0, 0},
          {0, 0, -0.5f},
          {0, -0.5f, 0},
      }}
{
    // The centroid of a face points into its octant, so its signs are the
    // normal's and its length is a third of a corner's reach on each axis.
    for (size_t face = 0; face < faces.size(); ++face) {
        Vector sum = {0, 0, 0};
        for (Corner corner : faces[face]) {
            for (int axis = 0; axis < 3; ++axis)
                sum[axis] += corners[corner][axis];
        }
        float length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
        for (int axis = 0; axis < 3; ++axis)
            normals[face][axis] = sum[axis] / length;
    }
}

void GLOctahedron::Send(Corner corner, float x, float y, float z, float size) const
{
    const Vector& v = corners[corner];
    glVertex3f(v[0] * size + x, v[1] * size + y, v[2] * size + z);
}

void GLOctahedron::DrawFan(Corner apex, int firstFace, float x, float y, float z, float size) const
{
    GLBeginEndScope fan(GL_TRIANGLE_FAN);
    // The apex gets its first face's normal: left to the current normal it
    // would be lit by whatever the caller or the other fan sent last.
    glNormal3fv(normals[firstFace].data());
    Send(apex, x, y, z, size);
    for (size_t i = 0; i < rim.size(); ++i) {
        glNormal3fv(normals[firstFace + i % 4].data());
        Send(rim[i], x, y, z, size);
    }
}

void GLOctahedron::Draw(float x, float y, float z, float size, bool inTriangles) const
{
    if (!inTriangles) {
        DrawFan(Corner::A, 0, x, y, z, size);
        DrawFan(Corner::F, 4, x, y, z, size);
        return;
    }
    for (size_t face = 0; face < faces.size(); ++face) {
        glNormal3fv(normals[face].data());
        for (Corner corner : faces[face])
            Send(corner, x, y, z, size);
    }
}
