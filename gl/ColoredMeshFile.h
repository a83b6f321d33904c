#pragma once

#include "core/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

class MeshFileBytes;

// One vertex of an ".amsh" file, as the current layout stores it.
struct ColoredMeshFileVertex
{
    Vector3 normal;
    Vector3 position;
    std::uint32_t structure = 0;
    std::uint32_t sample = 0;
    float shade = 1;
};

static_assert(sizeof(ColoredMeshFileVertex) == 36);

struct ColoredMeshData
{
    // Empty for a file of no vertices, which holds nothing else.
    std::vector<ColoredMeshFileVertex> vertices;
    std::vector<std::uint32_t> groupSizes;
    // Every group's indices one after the other; each triple a triangle.
    std::vector<std::uint32_t> indices;
};

constexpr std::uint32_t kColoredMeshMagic = 0xF00DF00D;

// Parses an ".amsh" file of either layout: the current one starts with the
// magic number and version 1; anything else is read as the legacy layout
// from the first byte. A version other than 1, a file that ends early,
// counts that the bytes cannot hold, groups that are not whole triangles and
// indices at or past the vertex count throw "Error while reading mesh file:
// " and the path.
ColoredMeshData ParseColoredMeshFile(MeshFileBytes& bytes, const std::string& path);
