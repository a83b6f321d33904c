#pragma once

#include "core/Vector3.h"
#include "gl/TriangleMeshFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A plain triangle-strip mesh with normals, read from a ".msh" file: the
// structure meshes of that kind and the scene's orientation compass.
class GLTriangleMesh
{
public:
    GLTriangleMesh() = default;
    virtual ~GLTriangleMesh() = default;

    // Replaces vertices and strips, or throws "Mesh file could not be
    // opened: " or "Error while reading mesh file: " and the path, the mesh
    // then unchanged. With computeBounds and at least one vertex, the
    // centroid and bounds follow the new positions.
    virtual void Load(const char* path, bool computeBounds);
    // Positions only; centroid and bounds keep their values.
    virtual void Transform(const Vector3& scale, const Vector3& offset);
    // All strips as one strip joined by degenerate triangles, every strip
    // keeping its winding; the caller sets colour, material and lighting.
    virtual void Draw() const;
    virtual float Pick(const Vector3& origin, const Vector3& direction, const float zRange[2], const float xRange[2],
                       const float yRange[2]) const;
    virtual const Vector3& GetCentroid() const { return centroid; }
    virtual const Vector3& GetBoundsMin() const { return boundsMin; }
    virtual const Vector3& GetBoundsMax() const { return boundsMax; }

    const std::vector<std::vector<std::uint32_t>>& GetStrips() const { return strips; }
    const std::vector<TriangleMeshVertex>& GetVertices() const { return vertices; }

private:
    std::vector<std::vector<std::uint32_t>> strips;
    std::vector<TriangleMeshVertex> vertices;
    // A run of consecutive triangles of one strip and the box around them.
    struct PickRun
    {
        std::uint32_t strip = 0;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        Vector3 low;
        Vector3 high;
    };

    // Follow the positions, so that a pick skips the mesh, and the runs of
    // its strips, that its line passes by.
    void FindPickBoxes();
    float PickTriangles(const Vector3& origin, const Vector3& direction, const float zRange[2],
                        const float xRange[2], const float yRange[2], const std::vector<std::uint32_t>& strip,
                        std::size_t first, std::size_t end) const;

    Vector3 centroid;
    Vector3 boundsMin;
    Vector3 boundsMax;
    // Off while a position is not finite: such a mesh is always walked whole.
    bool pickBoxesKnown = false;
    Vector3 pickLow;
    Vector3 pickHigh;
    std::vector<PickRun> pickRuns;
};
