#pragma once

#include <array>

// The unit cube centred at the origin, drawn as six GL_QUADS primitives,
// each face with its outward normal.
class GLCube
{
public:
    struct Face
    {
        std::array<int, 4> corners;
        std::array<float, 3> normal;
    };

    GLCube();

    // Each corner c at (c.x * sx + x, c.y * sy + y, c.z * sz + z).
    void Draw(float x, float y, float z, float sx, float sy, float sz) const;
    void DrawScaled(float sx, float sy, float sz) const;
    // A cube of edge length size centred at (x, y, z).
    void DrawAt(float x, float y, float z, float size) const;

    const std::array<float, 3>& Corner(int index) const { return corners[index]; }
    static const std::array<Face, 6>& Faces();

private:
    std::array<std::array<float, 3>, 8> corners;
};
