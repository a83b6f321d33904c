#pragma once

#include <array>

// One plane of the clipping box as OpenGL takes it: points p with
// a p.x + b p.y + c p.z + d >= 0 are kept.
struct ClipPlaneEquation
{
    int axis = 0;
    bool lowerSide = true;
    std::array<double, 4> coefficients{};
};

// The planes that the clipping box needs, in the order x-low, x-high, y-low,
// y-high, z-low, z-high, leaving out the sides that sit at the volume's edge;
// the first goes to GL_CLIP_PLANE0 and so on.
struct ClipPlaneEquations
{
    std::array<ClipPlaneEquation, 6> planes{};
    int count = 0;
};

// lower and upper are the box's sides as fractions 0..1 of the dimensions
// (voxels) for each axis. A side keeps a tenth of a voxel inside the box, so
// that a face lying on a voxel layer is drawn.
ClipPlaneEquations ComputeClipPlaneEquations(const float lower[3], const float upper[3],
                                             const unsigned dimensions[3]);
