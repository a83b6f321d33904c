/*
 * Holds a mesh as shared vertices plus index strips, drawn as one joined triangle strip and picked
 * by a ray. After each load or transform, FindPickBoxes builds an overall box and one box per run
 * of up to 32 triangles of a strip; Pick tests the ray against these before the exact triangle
 * tests. When any vertex is not finite no boxes are kept and Pick tests every triangle. Any change
 * to vertex positions must be followed by FindPickBoxes.
 */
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
#include <cmath>

void GLTriangleMesh::Load(const char* path, bool computeBounds)
{
    MeshFileBytes bytes;
    if (!bytes.Open(path))
        ThrowMeshOpenError(path);
    TriangleMeshData mesh = ParseTriangleMeshFile(bytes, path);
    vertices = std::move(mesh.vertices);
    strips = std::move(mesh.strips);
    FindPickBoxes();
    // Without a request or with no vertices, bounds and centroid keep their earlier values.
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
    // The plain mean of the vertices, not of the area: (0,0,0), (2,0,0) and (4,0,0) give (2,0,0).
    float count = static_cast<float>(vertices.size());
    centroid = {sum.x / count, sum.y / count, sum.z / count};
}

void GLTriangleMesh::Transform(const Vector3& scale, const Vector3& offset)
{
    // An identity transform changes no position, so the boxes stay valid.
    if (IsIdentityTransform(scale, offset))
        return;
    for (TriangleMeshVertex& vertex : vertices)
        ScalePosition(&vertex.position, scale, offset);
    FindPickBoxes();
}

namespace {

// Triangles a pick run holds: few enough that a run's box stays tight along
// a strip, enough that the boxes cost little beside the triangles.
constexpr std::size_t kTrianglesPerRun = 32;

// Grows low..high to hold p; false when p is not finite.
bool Include(const Vector3& p, Vector3* low, Vector3* high)
{
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return false;
    *low = {std::min(low->x, p.x), std::min(low->y, p.y), std::min(low->z, p.z)};
    *high = {std::max(high->x, p.x), std::max(high->y, p.y), std::max(high->z, p.z)};
    return true;
}

void Widen(float margin, Vector3* low, Vector3* high)
{
    *low = {low->x - margin, low->y - margin, low->z - margin};
    *high = {high->x + margin, high->y + margin, high->z + margin};
}

}

void GLTriangleMesh::FindPickBoxes()
{
    // Cleared first, so each early return leaves Pick on its path without boxes.
    pickBoxesKnown = false;
    pickRuns.clear();
    if (vertices.empty())
        return;
    Vector3 low = vertices.front().position;
    Vector3 high = low;
    for (const TriangleMeshVertex& vertex : vertices) {
        // One non-finite vertex gives up all boxes.
        if (!Include(vertex.position, &low, &high))
            return;
    }
    // A margin against rounding, so that a line grazing a face still reaches
    // the exact test of the triangle there.
    const float margin = 1e-3f * std::max({high.x - low.x, high.y - low.y, high.z - low.z, 1.0f});
    pickLow = low;
    pickHigh = high;
    Widen(margin, &pickLow, &pickHigh);
    for (std::size_t s = 0; s < strips.size(); ++s) {
        const std::vector<std::uint32_t>& strip = strips[s];
        // A strip's triangles start at 0 to size - 3; a run begins every 32 of them, and a strip
        // of fewer than 3 indices gets none.
        for (std::size_t first = 0; first + 2 < strip.size(); first += kTrianglesPerRun) {
            PickRun run;
            run.strip = static_cast<std::uint32_t>(s);
            run.first = static_cast<std::uint32_t>(first);
            // A strip of 70 indices holds 68 triangles: runs of 32, 32 and 4, starting at 0, 32
            // and 64.
            run.count = static_cast<std::uint32_t>(std::min(kTrianglesPerRun, strip.size() - 2 - first));
            run.low = run.high = vertices[strip[first]].position;
            // The run's triangles use the indices first to first + count + 1.
            for (std::size_t k = first; k < first + run.count + 2; ++k)
                Include(vertices[strip[k]].position, &run.low, &run.high);
            Widen(margin, &run.low, &run.high);
            pickRuns.push_back(run);
        }
    }
    pickBoxesKnown = true;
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
        // Skipping empty strips keeps back and front below valid.
        if (indices.empty())
            continue;
        if (previous) {
            Emit(vertices[previous->back()]);
            Emit(vertices[indices.front()]);
            sent += 2;
            // After a first strip of 5 vertices, sent is 5, then 7 with the join; odd, so the
            // first vertex goes once more and the next strip starts at 8.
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
    float best = FLT_MAX;
    // Without boxes every triangle of every strip is tested.
    if (!pickBoxesKnown) {
        for (const std::vector<std::uint32_t>& strip : strips)
            best = std::min(best, PickTriangles(origin, direction, zRange, xRange, yRange, strip, 0, strip.size()));
        return best;
    }
    // A ray that misses the overall box misses every triangle.
    if (!LineMeetsBox(origin, direction, pickLow, pickHigh))
        return FLT_MAX;
    for (const PickRun& run : pickRuns) {
        if (LineMeetsBox(origin, direction, run.low, run.high))
            best = std::min(best, PickTriangles(origin, direction, zRange, xRange, yRange, strips[run.strip],
                                                run.first, run.first + run.count));
    }
    return best;
}

// Triangles first to end - 1 of the strip, those inside the ranges.
float GLTriangleMesh::PickTriangles(const Vector3& origin, const Vector3& direction, const float zRange[2],
                                    const float xRange[2], const float yRange[2],
                                    const std::vector<std::uint32_t>& strip, std::size_t first, std::size_t end) const
{
    PickBox box{zRange, xRange, yRange};
    float best = FLT_MAX;
    // The i + 2 bound keeps the last run from reading past the strip.
    for (std::size_t i = first; i < end && i + 2 < strip.size(); ++i) {
        const Vector3& a = vertices[strip[i]].position;
        const Vector3& b = vertices[strip[i + 1]].position;
        const Vector3& c = vertices[strip[i + 2]].position;
        // A triangle with any corner outside the box is skipped, even when the hit point itself
        // lies inside.
        if (box.Contains(a) && box.Contains(b) && box.Contains(c))
            best = std::min(best, IntersectRayTriangle(origin, direction, a, b, c));
    }
    return best;
}
