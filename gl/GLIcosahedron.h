#pragma once

#include <array>

// The regular icosahedron of unit radius, twenty triangles whose vertices
// are their own normals.
class GLIcosahedron
{
public:
    using Vertex = std::array<float, 3>;
    using Face = std::array<int, 3>;

    // Each vertex u at u * radius + (x, y, z). With ownBeginEnd the
    // triangles are a primitive of their own; without it they go into the
    // GL_TRIANGLES primitive the caller keeps open, so that a whole layer of
    // glyphs costs one glBegin and one glEnd.
    void Draw(float x, float y, float z, float radius, bool ownBeginEnd) const;

    static const std::array<Vertex, 12>& Vertices();
    static const std::array<Face, 20>& Faces();
};
