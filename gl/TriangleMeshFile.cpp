/*
 * Reads a triangle mesh file: a 32-bit vertex count and the 24-byte vertex records, then a 32-bit
 * strip count, and for each strip a 16-bit index count and its 32-bit indices. Records are copied
 * as stored. Any shortfall or out-of-range index throws the mesh read error with the path.
 */
#include "gl/TriangleMeshFile.h"

#include "gl/MeshFileBytes.h"
#include "gl/MeshFileErrors.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "mesh records are copied as stored");

TriangleMeshData ParseTriangleMeshFile(MeshFileBytes& bytes, const std::string& path)
{
    TriangleMeshData mesh;
    std::uint32_t vertexCount = 0;
    // The count is checked against the bytes left before anything is allocated, so a corrupt count
    // cannot request a huge vector.
    if (!bytes.ReadUInt32(&vertexCount) || !bytes.AtLeast(vertexCount, sizeof(TriangleMeshVertex)))
        ThrowMeshReadError(path);
    mesh.vertices.resize(vertexCount);
    // AtLeast has already shown these bytes are present, so Take cannot return null here.
    if (vertexCount > 0)
        std::memcpy(mesh.vertices.data(), bytes.Take(vertexCount * sizeof(TriangleMeshVertex)),
                    vertexCount * sizeof(TriangleMeshVertex));

    std::uint32_t stripCount = 0;
    // Each strip takes at least its two-byte count, which bounds stripCount by the bytes left.
    if (!bytes.ReadUInt32(&stripCount) || !bytes.AtLeast(stripCount, sizeof(std::uint16_t)))
        ThrowMeshReadError(path);
    mesh.strips.resize(stripCount);
    for (std::vector<std::uint32_t>& strip : mesh.strips) {
        std::uint16_t count = 0;
        if (!bytes.ReadUInt16(&count))
            ThrowMeshReadError(path);
        // The count is widened to 64 bits first; one strip can ask for at most 65535 times 4
        // bytes.
        const unsigned char* indices = bytes.Take(std::uint64_t{count} * sizeof(std::uint32_t));
        if (!indices)
            ThrowMeshReadError(path);
        strip.resize(count);
        if (count > 0)
            std::memcpy(strip.data(), indices, strip.size() * sizeof(std::uint32_t));
        // Indices are checked so that drawing never reads past the vertices; with 3 vertices,
        // index 3 throws.
        for (std::uint32_t index : strip) {
            if (index >= vertexCount)
                ThrowMeshReadError(path);
        }
    }
    return mesh;
}
