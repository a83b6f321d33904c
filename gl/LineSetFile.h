#pragma once

#include "core/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

class MeshFileBytes;

// One point of a line file: the position, then seven values carried along.
struct LineSetPoint
{
    Vector3 position;
    std::uint32_t carried[7] = {};
};

static_assert(sizeof(LineSetPoint) == 40);

using LineSetLine = std::vector<LineSetPoint>;

// Parses a line file ("ls"). A file that ends early and counts that the bytes
// cannot hold throw "Error while reading line file: " and the path.
std::vector<LineSetLine> ParseLineSetFile(MeshFileBytes& bytes, const std::string& path);
