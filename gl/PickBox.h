#pragma once

#include "core/Vector3.h"

// The pick box of the mesh objects, its ranges in the order z, x, y, bounds
// included.
struct PickBox
{
    const float* z;
    const float* x;
    const float* y;

    bool Contains(const Vector3& p) const
    {
        return x[0] <= p.x && p.x <= x[1] && y[0] <= p.y && p.y <= y[1] && z[0] <= p.z && p.z <= z[1];
    }
};
