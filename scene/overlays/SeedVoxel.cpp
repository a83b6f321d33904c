/*
 * Turns a point given as 0..1 per axis into a seed in the grid's physical units, converting each
 * float only after checking that it fits.
 */
#include "scene/overlays/SeedVoxel.h"

#include <cmath>
#include <limits>

namespace {

// Only values that fit are converted: a float to unsigned conversion out of
// range is undefined.
bool TruncateToUnsigned(float value, unsigned* out)
{
    if (!(value >= 0.0f) || value >= static_cast<float>(std::numeric_limits<unsigned>::max()))
        return false;
    *out = static_cast<unsigned>(value);
    return true;
}

}

bool ComputeGridSeed(const float point[3], const unsigned dimensions[3], const float spacing[3], bool rounded,
                     unsigned seed[3])
{
    unsigned result[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        // Written as a negated test so that a NaN coordinate fails too.
        if (!(point[axis] >= 0.0f && point[axis] <= 1.0f))
            return false;
        unsigned index = 0;
        const float offset = rounded ? 0.5f : 0.0f;
        // For example, 67 voxels, point 0.5 and spacing 200 give 33.5. Truncated, that is index 33
        // and seed 6600; rounded, it is index 34 and seed 6800.
        if (!TruncateToUnsigned(static_cast<float>(dimensions[axis]) * point[axis] + offset, &index) ||
            !TruncateToUnsigned(static_cast<float>(index) * spacing[axis], &result[axis]))
            return false;
    }
    for (int axis = 0; axis < 3; ++axis)
        seed[axis] = result[axis];
    return true;
}
