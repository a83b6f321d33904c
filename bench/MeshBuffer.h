#pragma once

#include "StaticBuffer.h"

#include "gl/GLTriangleMesh.h"
#include "scene/layers/StructureMeshEntry.h"

#include <GL/glew.h>

#include <cstdint>
#include <vector>

namespace bench {

// The floor of the mesh benchmarks: every strip triangle of the loaded
// structure meshes, with its winding, in one vertex and one index buffer,
// drawn in one glDrawElements. `corners` (may be null) receives the three
// corners of each triangle.
class MeshBuffer
{
public:
    explicit MeshBuffer(const std::vector<StructureMeshEntry>& entries, std::vector<Vector3>* corners = nullptr)
    {
        std::vector<TriangleMeshVertex> vertices;
        std::vector<std::uint32_t> indices;
        for (const StructureMeshEntry& entry : entries) {
            if (!entry.triangleMesh)
                continue;
            auto base = static_cast<std::uint32_t>(vertices.size());
            const std::vector<TriangleMeshVertex>& own = entry.triangleMesh->GetVertices();
            vertices.insert(vertices.end(), own.begin(), own.end());
            ForEachStripTriangle(entry.triangleMesh->GetStrips(), [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
                indices.insert(indices.end(), {base + a, base + b, base + c});
                if (corners)
                    corners->insert(corners->end(), {own[a].position, own[b].position, own[c].position});
            });
        }
        triangles.Upload(vertices, indices);
    }

    void Draw() const
    {
        triangles.Draw({GL_NORMAL_ARRAY, GL_VERTEX_ARRAY}, [] {
            glNormalPointer(GL_FLOAT, sizeof(TriangleMeshVertex), nullptr);
            glVertexPointer(3, GL_FLOAT, sizeof(TriangleMeshVertex), reinterpret_cast<const void*>(sizeof(Vector3)));
        });
    }

    GLsizei Triangles() const { return triangles.Triangles(); }

private:
    IndexedTriangles triangles;
};

}
