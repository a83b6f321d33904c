#pragma once

#include <array>

// The regular octahedron with corners half a unit from its centre on the
// axes, drawn flat-shaded with one normal a face.
class GLOctahedron
{
public:
    using Vector = std::array<float, 3>;

    // Corners A (top), B, C, D, E (the rim) and F (bottom).
    enum Corner { A, B, C, D, E, F };
    // The upper faces ABC, ACD, ADE, AEB, then the lower ones FBC, FCD, FDE,
    // FEB, each as its three corners.
    static const std::array<std::array<Corner, 3>, 8>& Faces();

    GLOctahedron();

    // Each corner v at v * size + (x, y, z), so the glyph reaches size / 2
    // from its centre. inTriangles adds eight triangles to the caller's open
    // GL_TRIANGLES primitive; otherwise the glyph is two triangle fans of
    // its own.
    void Draw(float x, float y, float z, float size, bool inTriangles) const;

    const Vector& CornerAt(Corner corner) const { return corners[corner]; }
    // The outward unit normal of face 0..7, in the order of Faces().
    const Vector& FaceNormal(int face) const { return normals[face]; }

private:
    void Send(Corner corner, float x, float y, float z, float size) const;
    void DrawFan(Corner apex, int firstFace, float x, float y, float z, float size) const;

    std::array<Vector, 6> corners;
    std::array<Vector, 8> normals;
};
