#include "gl/GLTriangleMesh.h"

#include "core/RayIntersection.h"
#include "gl/GLBeginEndScope.h"
#include "gl/MeshFileBytes.h"
#include "gl/MeshFileErrors.h"
#include "gl/PickBox.h"
#include "gl/ScalePositions.h"

#include <GL/glew.h>

#include <algorithm>
#include <cfloat>

void GLTriangleMesh::Load(const char* path, bool computeBounds)
{
    MeshFileBytes bytes;
    if (!bytes.Open(path))
        ThrowMeshOpenError(path);
    TriangleMeshData mesh = ParseTriangleMeshFile(bytes, path);
    vertices = std::move(mesh.vertices);
    strips = std::move(mesh.strips);
    if (!computeBounds || vertices.empty())
        return;

    Vector3 sum;
    boundsMin = boundsMax = vertices.front().position;
    for (const TriangleMeshVertex& vertex : vertices) {
        const Vector3& p = vertex.position;
        sum.x += p.x;
        sum.y += p.y;
        sum.z += p.z;
        boundsMin = {std::min(boundsMin.x, p.x), std::min(boundsMin.y, p.y), std::min(boundsMin.z, p.z)};
        boundsMax = {std::max(boundsMax.x, p.x), std::max(boundsMax.y, p.y), std::max(boundsMax.z, p.z)};
    }
    float count = static_cast<float>(vertices.size());
    centroid = {sum.x / count, sum.y / count, sum.z / count};
}

void GLTriangleMesh::Transform(const Vector3& scale, const Vector3& offset)
{
    if (IsIdentityTransform(scale, offset))
        return;
    for (TriangleMeshVertex& vertex : vertices)
        ScalePosition(&vertex.position, scale, offset);
}

void GLTriangleMesh::Draw() const
{
    GLBeginEndScope strip(GL_TRIANGLE_STRIP);
    const std::vector<std::uint32_t>* previous = nullptr;
    for (const std::vector<std::uint32_t>& indices : strips) {
        if (indices.empty())
            continue;
        if (previous) {
            const TriangleMeshVertex& last = vertices[previous->back()];
            glNormal3fv(&last.normal.x);
            glVertex3fv(&last.position.x);
            const TriangleMeshVertex& first = vertices[indices.front()];
            glNormal3fv(&first.normal.x);
            glVertex3fv(&first.position.x);
        }
        for (std::uint32_t index : indices) {
            const TriangleMeshVertex& vertex = vertices[index];
            glNormal3fv(&vertex.normal.x);
            glVertex3fv(&vertex.position.x);
        }
        previous = &indices;
    }
}

float GLTriangleMesh::Pick(const Vector3& origin, const Vector3& direction, const float zRange[2],
                           const float xRange[2], const float yRange[2]) const
{
    PickBox box{zRange, xRange, yRange};
    float best = FLT_MAX;
    for (const std::vector<std::uint32_t>& strip : strips) {
        for (std::size_t i = 0; i + 2 < strip.size(); ++i) {
            const Vector3& a = vertices[strip[i]].position;
            const Vector3& b = vertices[strip[i + 1]].position;
            const Vector3& c = vertices[strip[i + 2]].position;
            if (box.Contains(a) && box.Contains(b) && box.Contains(c))
                best = std::min(best, IntersectRayTriangle(origin, direction, a, b, c));
        }
    }
    return best;
}
