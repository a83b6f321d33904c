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

namespace {

void Emit(const TriangleMeshVertex& vertex)
{
    glNormal3fv(&vertex.normal.x);
    glVertex3fv(&vertex.position.x);
}

}

// The strips are joined by repeating the last vertex of one and the first of
// the next, and that first vertex once more when needed, so that every strip
// starts at an even place of the joined strip and keeps its winding.
void GLTriangleMesh::Draw() const
{
    GLBeginEndScope strip(GL_TRIANGLE_STRIP);
    const std::vector<std::uint32_t>* previous = nullptr;
    std::size_t sent = 0;
    for (const std::vector<std::uint32_t>& indices : strips) {
        if (indices.empty())
            continue;
        if (previous) {
            Emit(vertices[previous->back()]);
            Emit(vertices[indices.front()]);
            sent += 2;
            if (sent % 2 != 0) {
                Emit(vertices[indices.front()]);
                ++sent;
            }
        }
        for (std::uint32_t index : indices)
            Emit(vertices[index]);
        sent += indices.size();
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
