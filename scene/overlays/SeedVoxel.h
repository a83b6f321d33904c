#pragma once

// The seed at a point given as 0..1 per axis, on a grid of `dimensions`
// voxels of `spacing`: the voxel index per axis, truncated (or rounded to the
// nearest voxel), times the spacing, truncated. False, with `seed` untouched,
// for a point outside 0..1 on any axis (such as the unset seed, -1) or a
// result that no 32-bit unsigned number holds.
bool ComputeGridSeed(const float point[3], const unsigned dimensions[3], const float spacing[3], bool rounded,
                     unsigned seed[3]);
