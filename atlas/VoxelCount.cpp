/*
 * Multiplies dimensions from files with overflow checks, so a damaged header cannot make the voxel
 * count or its byte size wrap.
 */
#include "atlas/VoxelCount.h"

#include <cstdint>
#include <stdexcept>

bool CountVoxels(const unsigned dims[3], std::size_t voxelSize, std::size_t* voxelCount)
{
    std::size_t count = 1;
    for (int axis = 0; axis < 3; ++axis) {
        // The builtin reports a wrapped product; 2048 cubed is 2^33, which fits a 64-bit size_t.
        if (__builtin_mul_overflow(count, static_cast<std::size_t>(dims[axis]), &count))
            return false;
    }
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, voxelSize, &bytes) || bytes > static_cast<std::size_t>(PTRDIFF_MAX))
        return false;
    *voxelCount = count;
    return true;
}

std::size_t CheckedVoxelCount(const unsigned dims[3], std::size_t voxelSize)
{
    std::size_t count = 0;
    if (!CountVoxels(dims, voxelSize, &count))
        throw std::runtime_error("Image dimensions are too large.");
    return count;
}
