/*
 * Reads either mesh layout into ColoredMeshData: the header picks the layout, and the vertex count
 * is checked against the remaining bytes before vertices are copied. Then each group's size and
 * indices are read, with every index bounded by the vertex count. Failures go through
 * ThrowMeshReadError with the path.
 */
#include "gl/ColoredMeshFile.h"

#include "core/LittleEndian.h"
#include "gl/MeshFileBytes.h"
#include "gl/MeshFileErrors.h"

#include <bit>
#include <cstring>

// Current records are copied byte for byte into the struct, which matches the file only on a
// little-endian host.
static_assert(std::endian::native == std::endian::little, "mesh records are copied as stored");

namespace {

constexpr std::uint64_t kLegacyRecordSize = 32;

void ReadCurrentVertices(MeshFileBytes& bytes, std::uint32_t count, std::vector<ColoredMeshFileVertex>* vertices)
{
    vertices->resize(count);
    std::memcpy(vertices->data(), bytes.Take(count * sizeof(ColoredMeshFileVertex)),
                count * sizeof(ColoredMeshFileVertex));
}

// The legacy record keeps an 8-bit structure id, a byte not used and a
// 16-bit sample key where the current one has two 32-bit fields.
void ReadLegacyVertices(MeshFileBytes& bytes, std::uint32_t count, std::vector<ColoredMeshFileVertex>* vertices)
{
    vertices->resize(count);
    const unsigned char* record = bytes.Take(count * kLegacyRecordSize);
    for (ColoredMeshFileVertex& vertex : *vertices) {
        // These 24 bytes fill normal and position together, since the two vectors come first and
        // take 24 of the struct's 36 bytes.
        std::memcpy(&vertex.normal, record, 24);
        vertex.structure = record[24];
        // Byte 25 is the unused one, so the key starts at 26.
        vertex.sample = LittleEndianUInt16(record + 26);
        vertex.shade = LittleEndianFloat32(record + 28);
        record += kLegacyRecordSize;
    }
}

void ReadGroups(MeshFileBytes& bytes, std::uint32_t vertexCount, ColoredMeshData* mesh, const std::string& path)
{
    std::uint32_t groupCount = 0;
    // Each group needs at least its 2-byte count, so a group count the rest cannot hold fails
    // before the resize.
    if (!bytes.ReadUInt32(&groupCount) || !bytes.AtLeast(groupCount, sizeof(std::uint16_t)))
        ThrowMeshReadError(path);
    mesh->groupSizes.resize(groupCount);
    for (std::uint32_t& size : mesh->groupSizes) {
        std::uint16_t count = 0;
        if (!bytes.ReadUInt16(&count) || count % 3 != 0)
            ThrowMeshReadError(path);
        // Take gives null when fewer bytes remain than this group's indices need.
        const unsigned char* indices = bytes.Take(std::uint64_t{count} * sizeof(std::uint32_t));
        if (!indices)
            ThrowMeshReadError(path);
        size = count;
        std::size_t start = mesh->indices.size();
        mesh->indices.resize(start + count);
        // With count 0 the copy is skipped, since data() may be null.
        if (count > 0)
            std::memcpy(mesh->indices.data() + start, indices, count * sizeof(std::uint32_t));
        for (std::size_t i = start; i < mesh->indices.size(); ++i) {
            if (mesh->indices[i] >= vertexCount)
                ThrowMeshReadError(path);
        }
    }
}

}

ColoredMeshData ParseColoredMeshFile(MeshFileBytes& bytes, const std::string& path)
{
    ColoredMeshData mesh;
    std::uint32_t first = 0;
    if (!bytes.ReadUInt32(&first))
        ThrowMeshReadError(path);
    bool legacy = first != kColoredMeshMagic;
    std::uint64_t recordSize = legacy ? kLegacyRecordSize : sizeof(ColoredMeshFileVertex);
    if (legacy) {
        // The legacy layout has no header, so reading restarts and the first word is read again as
        // the vertex count.
        bytes.Rewind();
    } else {
        std::uint32_t version = 0;
        if (!bytes.ReadUInt32(&version) || version != 1)
            ThrowMeshReadError(path);
    }

    std::uint32_t vertexCount = 0;
    if (!bytes.ReadUInt32(&vertexCount) || !bytes.AtLeast(vertexCount, recordSize))
        ThrowMeshReadError(path);
    // A file of no vertices ends here, and its groups are not read.
    if (vertexCount == 0)
        return mesh;
    if (legacy)
        ReadLegacyVertices(bytes, vertexCount, &mesh.vertices);
    else
        ReadCurrentVertices(bytes, vertexCount, &mesh.vertices);
    ReadGroups(bytes, vertexCount, &mesh, path);
    return mesh;
}
