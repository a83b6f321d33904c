/*
 * Maps each output voxel centre through the transform chain to an input point and reads the input
 * there by trilinear interpolation. The constructor fuses the two affine steps into one map.
 * Resample then walks the output x fastest and steps along each row by a constant increment. When
 * a displacement is present, it is applied in millimetres before the point is converted to input
 * voxel units.
 */
#include "Resampler.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace {

bool IsGrid(const unsigned dims[3], const float spacing[3])
{
    // Null arrays, a zero size, or a spacing that is zero, negative, NaN or infinite all fail.
    if (!dims || !spacing)
        return false;
    for (int axis = 0; axis < 3; ++axis)
        if (dims[axis] == 0 || !(spacing[axis] > 0) || !std::isfinite(spacing[axis]))
            return false;
    return true;
}

// Trilinear interpolation of the input at a point in input voxel units.
class TrilinearSampler
{
public:
    TrilinearSampler(const float* values, const unsigned dims[3]) : values(values)
    {
        for (int axis = 0; axis < 3; ++axis) {
            size[axis] = dims[axis];
            last[axis] = static_cast<double>(dims[axis] - 1);
        }
        stride[0] = 1;
        stride[1] = size[0];
        // x fastest: voxel (x, y, z) sits at x + y size[0] + z size[0] size[1].
        stride[2] = size[0] * size[1];
    }

    float Sample(const double u[3]) const
    {
        std::size_t index = 0;
        double t[3];
        std::size_t step[3];
        for (int axis = 0; axis < 3; ++axis) {
            // The negated test also sends NaN coordinates to 0.
            if (!(u[axis] >= 0 && u[axis] <= last[axis]))
                return 0;
            // The last voxel is reached from the one before it with a
            // fraction of 1, so that no neighbour lies past the edge.
            std::size_t whole = static_cast<std::size_t>(u[axis]);
            if (whole + 1 >= size[axis] && size[axis] > 1)
                whole = size[axis] - 2;
            // With 4 voxels and u = 3, whole drops from 3 to 2 and t becomes 1, which weighs the
            // last voxel alone.
            t[axis] = u[axis] - static_cast<double>(whole);
            // A single-voxel axis admits only u = 0, and a step of 0 makes its neighbour reads
            // fall on that same voxel.
            step[axis] = size[axis] > 1 ? stride[axis] : 0;
            index += whole * stride[axis];
        }
        const float* p = values + index;
        double c00 = p[0] + t[0] * (p[step[0]] - p[0]);
        double c10 = p[step[1]] + t[0] * (p[step[1] + step[0]] - p[step[1]]);
        double c01 = p[step[2]] + t[0] * (p[step[2] + step[0]] - p[step[2]]);
        double c11 = p[step[2] + step[1]] + t[0] * (p[step[2] + step[1] + step[0]] - p[step[2] + step[1]]);
        double c0 = c00 + t[1] * (c10 - c00);
        double c1 = c01 + t[1] * (c11 - c01);
        return static_cast<float>(c0 + t[2] * (c1 - c0));
    }

private:
    const float* values;
    std::size_t size[3];
    std::size_t stride[3];
    double last[3];
};

}

// affine.After(permuteAndFlip) runs the permutation first, matching the order of the chain.
Resampler::Resampler(const AffineMap& permuteAndFlip, const AffineMap& affine, BSplineDisplacement displacement)
    : outputToInput(affine.After(permuteAndFlip)), displacement(std::move(displacement))
{
}

bool Resampler::Resample(const float* in, const unsigned inDims[3], const float inSpacing[3], float* out,
                         const unsigned outDims[3], const float outSpacing[3]) const
{
    if (!in || !out || !IsGrid(inDims, inSpacing) || !IsGrid(outDims, outSpacing))
        return false;
    TrilinearSampler sampler(in, inDims);
    AffineMap toVoxels;
    for (int axis = 0; axis < 3; ++axis)
        toVoxels.matrix[axis][axis] = 1.0 / inSpacing[axis];
    // Without a displacement the map goes straight to input voxel units;
    // otherwise the displacement, in mm, comes first.
    const bool displaced = !displacement.IsZero();
    const AffineMap map = displaced ? outputToInput : toVoxels.After(outputToInput);
    std::array<double, 3> step;
    for (int axis = 0; axis < 3; ++axis)
        step[axis] = map.matrix[axis][0] * outSpacing[0];
    float* target = out;
    for (unsigned z = 0; z < outDims[2]; ++z) {
        for (unsigned y = 0; y < outDims[1]; ++y) {
            const std::array<double, 3> rowStart = map.Apply({0.0, y * double(outSpacing[1]), z * double(outSpacing[2])});
            for (unsigned x = 0; x < outDims[0]; ++x) {
                std::array<double, 3> point;
                for (int axis = 0; axis < 3; ++axis)
                    point[axis] = rowStart[axis] + x * step[axis];
                if (displaced) {
                    displacement.Displace(point);
                    point = toVoxels.Apply(point);
                }
                *target++ = sampler.Sample(point.data());
            }
        }
    }
    return true;
}
