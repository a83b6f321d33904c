#pragma once

// Lit triangles of many colours from one vertex and one index buffer, drawn
// whole in one glDrawElements with normal, colour and vertex arrays.

#include "LitVertex.h"
#include "StaticBuffer.h"

#include <GL/glew.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

class LitTriangleBuffer
{
public:
    LitTriangleBuffer(const std::vector<LitVertex>& vertices, const std::vector<std::uint32_t>& indices)
    {
        triangles.Upload(vertices, indices);
    }

    void Draw() const
    {
        triangles.Draw({GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_VERTEX_ARRAY}, [] {
            glNormalPointer(GL_FLOAT, sizeof(LitVertex), reinterpret_cast<const void*>(offsetof(LitVertex, normal)));
            glColorPointer(4, GL_FLOAT, sizeof(LitVertex), reinterpret_cast<const void*>(offsetof(LitVertex, colour)));
            glVertexPointer(3, GL_FLOAT, sizeof(LitVertex),
                            reinterpret_cast<const void*>(offsetof(LitVertex, position)));
        });
    }

    GLsizei Triangles() const { return triangles.Triangles(); }

private:
    IndexedTriangles triangles;
};

}
