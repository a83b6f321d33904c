/*
 * Builds OpenGL clip-plane coefficients for the cutting box from fractional bounds and voxel
 * dimensions.
 */
#include "scene/layers/ClipPlaneEquations.h"

ClipPlaneEquations ComputeClipPlaneEquations(const float lower[3], const float upper[3],
                                             const unsigned dimensions[3])
{
    ClipPlaneEquations result;
    for (int axis = 0; axis < 3; ++axis)
    {
        // The products stay in float, as the box's faces are drawn.
        float size = static_cast<float>(dimensions[axis]);
        if (lower[axis] > 0.0f)
        {
            ClipPlaneEquation& plane = result.planes[result.count++];
            plane.axis = axis;
            plane.lowerSide = true;
            // The lower side keeps x >= size * lower + 0.1; for example, dimension 200 and lower
            // 0.25 give d = -(50 + 0.1) = -50.1.
            plane.coefficients[axis] = 1.0;
            plane.coefficients[3] = -(static_cast<double>(size * lower[axis]) + 0.1);
        }
        if (upper[axis] < 1.0f)
        {
            ClipPlaneEquation& plane = result.planes[result.count++];
            plane.axis = axis;
            plane.lowerSide = false;
            // The upper side flips the normal, keeping x <= size * upper - 0.1.
            plane.coefficients[axis] = -1.0;
            plane.coefficients[3] = static_cast<double>(size * upper[axis]) - 0.1;
        }
    }
    return result;
}
