#pragma once

#include "atlas/SamplePoint.h"

#include <vector>

// Appends the points of a binary surface-points file: a little-endian header
// (magic 0x99118822, version 1, a count of at most 100000), then per point
// its id and x, y, z as 32-bit values. Throws std::runtime_error with the
// user's sentence for a file that cannot be opened, is not such a file or is
// shorter than its count; nothing is appended then.
void ReadSurfacePointsFile(const char* path, std::vector<SamplePoint>* points);
