#pragma once

#include "gl/GLTriangleMesh.h"
#include "scene/StructureMeshEntry.h"

#include <GL/glew.h>

#include <cstdint>
#include <utility>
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
            for (const std::vector<std::uint32_t>& strip : entry.triangleMesh->GetStrips()) {
                for (std::size_t i = 0; i + 2 < strip.size(); ++i) {
                    std::uint32_t a = strip[i], b = strip[i + 1], c = strip[i + 2];
                    if (i % 2)
                        std::swap(a, b);
                    indices.insert(indices.end(), {base + a, base + b, base + c});
                    if (corners)
                        corners->insert(corners->end(), {own[a].position, own[b].position, own[c].position});
                }
            }
        }
        count = static_cast<GLsizei>(indices.size());
        glGenBuffers(1, &vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(TriangleMeshVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glGenBuffers(1, &indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    ~MeshBuffer()
    {
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
    }
    MeshBuffer(const MeshBuffer&) = delete;
    MeshBuffer& operator=(const MeshBuffer&) = delete;

    void Draw() const
    {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        glNormalPointer(GL_FLOAT, sizeof(TriangleMeshVertex), nullptr);
        glVertexPointer(3, GL_FLOAT, sizeof(TriangleMeshVertex), reinterpret_cast<const void*>(sizeof(Vector3)));
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    GLsizei Triangles() const { return count / 3; }

private:
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei count = 0;
};

}
