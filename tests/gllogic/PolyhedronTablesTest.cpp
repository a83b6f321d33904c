#include "gl/GLCube.h"
#include "gl/GLIcosahedron.h"
#include "gl/GLOctahedron.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using Vector = std::array<float, 3>;

float Dot(const Vector& a, const Vector& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

float Distance(const Vector& a, const Vector& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// Every corner of a face lies on the plane half a unit out along the face's
// unit normal, so the normal points away from the centre and the face is
// flat; the six normals are six different directions.
TEST(GLCube, FacesLieOnTheirOutwardNormals)
{
    GLCube cube;
    std::array<int, 6> axisSigns{};
    for (const GLCube::Face& face : GLCube::Faces()) {
        EXPECT_FLOAT_EQ(Dot(face.normal, face.normal), 1.0f);
        for (int corner : face.corners)
            EXPECT_FLOAT_EQ(Dot(cube.Corner(corner), face.normal), 0.5f) << "corner " << corner;
        for (int axis = 0; axis < 3; ++axis) {
            if (face.normal[axis] != 0)
                ++axisSigns[axis * 2 + (face.normal[axis] > 0)];
        }
    }
    EXPECT_EQ(axisSigns, (std::array<int, 6>{1, 1, 1, 1, 1, 1}));
}

TEST(GLOctahedron, CornersAndOutwardFaceNormals)
{
    GLOctahedron octahedron;
    EXPECT_EQ(octahedron.CornerAt(GLOctahedron::A), (Vector{0, 0.5f, 0}));
    EXPECT_EQ(octahedron.CornerAt(GLOctahedron::F), (Vector{0, -0.5f, 0}));

    // ABC, ACD, ADE, AEB, FBC, FCD, FDE, FEB.
    const std::array<Vector, 8> octants = {{
        {-1, 1, 1},
        {1, 1, 1},
        {1, 1, -1},
        {-1, 1, -1},
        {-1, -1, 1},
        {1, -1, 1},
        {1, -1, -1},
        {-1, -1, -1},
    }};
    const float third = 1.0f / std::sqrt(3.0f);
    for (int face = 0; face < 8; ++face) {
        const Vector& normal = octahedron.FaceNormal(face);
        EXPECT_NEAR(std::sqrt(Dot(normal, normal)), 1.0f, 1e-6f) << "face " << face;
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(normal[axis], octants[face][axis] * third, 1e-6f) << "face " << face;
        for (GLOctahedron::Corner corner : GLOctahedron::Faces()[face])
            EXPECT_NEAR(Dot(octahedron.CornerAt(corner), normal), 0.5f * third, 1e-6f) << "face " << face;
    }
}

// A mistyped index in the tables would give a vertex off the sphere or a
// face that is not equilateral.
TEST(GLIcosahedron, TwentyEquilateralFacesOfUnitVertices)
{
    const auto& vertices = GLIcosahedron::Vertices();
    for (const Vector& v : vertices)
        EXPECT_NEAR(std::sqrt(Dot(v, v)), 1.0f, 1e-6f);
    const float edge = Distance(vertices[0], vertices[1]);
    std::array<int, 12> uses{};
    for (const GLIcosahedron::Face& face : GLIcosahedron::Faces()) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(Distance(vertices[face[i]], vertices[face[(i + 1) % 3]]), edge, 1e-5f);
            ++uses[face[i]];
        }
    }
    for (int count : uses)
        EXPECT_EQ(count, 5);
}

}
