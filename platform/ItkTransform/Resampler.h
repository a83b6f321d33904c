#pragma once

#include "AffineMap.h"
#include "BSplineDisplacement.h"

// Resamples a volume into another grid through a chain of transforms from
// output points to input points, all in millimetres: a permutation of the
// axes with flips, then an affine map, then a B-spline displacement. Voxel i
// of an axis is centred at i x spacing. Values between input voxels are
// interpolated trilinearly; points outside the input's voxel centres get 0.
class Resampler
{
public:
    Resampler(const AffineMap& permuteAndFlip, const AffineMap& affine, BSplineDisplacement displacement);

    // Spacings in mm. Fills outDims[0] x outDims[1] x outDims[2] floats, x
    // fastest. False, with nothing written, for a null volume, a size of 0
    // or a spacing that is not a positive number.
    bool Resample(const float* in, const unsigned inDims[3], const float inSpacing[3], float* out,
                  const unsigned outDims[3], const float outSpacing[3]) const;

private:
    AffineMap outputToInput;
    BSplineDisplacement displacement;
};
