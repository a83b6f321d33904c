/*
 * Draws a fixed icosahedron from a shared vertex table and twenty index triples, either as its own
 * GL_TRIANGLES primitive or inside one the caller has open.
 */
#include "gl/GLIcosahedron.h"

#include "gl/GLBeginEndScope.h"

#include <optional>

namespace {

// a² + b² = 1 and each vertex has one zero coordinate, so every vertex lies on the unit sphere and
// can serve as its own normal.
constexpr float a = 0.5257311f;
constexpr float b = 0.8506508f;

const std::array<GLIcosahedron::Vertex, 12> vertices = {{
    {-a, 0, b},
    {a, 0, b},
    {-a, 0, -b},
    {a, 0, -b},
    {0, b, a},
    {0, b, -a},
    {0, -b, a},
    {0, -b, -a},
    {b, a, 0},
    {-b, a, 0},
    {b, -a, 0},
    {-b, -a, 0},
}};

const std::array<GLIcosahedron::Face, 20> kIcosahedronFaces = {{
    {0, 4, 1}, {0, 9, 4}, {9, 5, 4}, {4, 5, 8}, {4, 8, 1}, {8, 10, 1}, {8, 3, 10}, {5, 3, 8}, {5, 2, 3}, {2, 7, 3},
    {7, 10, 3}, {7, 6, 10}, {7, 11, 6}, {11, 0, 6}, {0, 1, 6}, {6, 1, 10}, {9, 0, 11}, {9, 11, 2}, {9, 2, 5}, {7, 2, 11},
}};

}

const std::array<GLIcosahedron::Vertex, 12>& GLIcosahedron::Vertices()
{
    return vertices;
}

const std::array<GLIcosahedron::Face, 20>& GLIcosahedron::Faces()
{
    return kIcosahedronFaces;
}

void GLIcosahedron::Draw(float x, float y, float z, float radius, bool ownBeginEnd) const
{
    // The optional scope exists only with ownBeginEnd, so glEnd is called exactly when glBegin
    // was.
    std::optional<GLBeginEndScope> triangles;
    if (ownBeginEnd)
        triangles.emplace(GL_TRIANGLES);
    for (const Face& face : kIcosahedronFaces) {
        for (int index : face) {
            const Vertex& u = vertices[index];
            glNormal3fv(u.data());
            glVertex3f(u[0] * radius + x, u[1] * radius + y, u[2] * radius + z);
        }
    }
}
