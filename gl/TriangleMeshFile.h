#pragma once

#include "core/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

class MeshFileBytes;

// One vertex of a ".msh" file, as stored and as drawn.
struct TriangleMeshVertex
{
    Vector3 normal;
    Vector3 position;
};

static_assert(sizeof(TriangleMeshVertex) == 24);

struct TriangleMeshData
{
    std::vector<TriangleMeshVertex> vertices;
    // Triangle strips of vertex indices, in file order.
    std::vector<std::vector<std::uint32_t>> strips;
};

// Parses a ".msh" file. Counts that the bytes cannot hold and indices at or
// past the vertex count throw "Error while reading mesh file: " and the path,
// as does a file that ends early.
TriangleMeshData ParseTriangleMeshFile(MeshFileBytes& bytes, const std::string& path);
