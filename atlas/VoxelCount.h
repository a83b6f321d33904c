#pragma once

#include <cstddef>

// The voxel count of a dims[0] x dims[1] x dims[2] volume, or false when it,
// or its size in bytes with voxels of `voxelSize` bytes, does not fit in a
// memory address. Dimensions come from files, so their product is checked.
bool CountVoxels(const unsigned dims[3], std::size_t voxelSize, std::size_t* voxelCount);

// The same, throwing std::runtime_error "Image dimensions are too large."
std::size_t CheckedVoxelCount(const unsigned dims[3], std::size_t voxelSize);
