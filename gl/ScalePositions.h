#pragma once

#include "core/Vector3.h"

// Whether a transform of positions changes nothing and can be skipped.
inline bool IsIdentityTransform(const Vector3& scale, const Vector3& offset)
{
    return scale.x == 1 && scale.y == 1 && scale.z == 1 && offset.x == 0 && offset.y == 0 && offset.z == 0;
}

inline void ScalePosition(Vector3* p, const Vector3& scale, const Vector3& offset)
{
    p->x = p->x * scale.x + offset.x;
    p->y = p->y * scale.y + offset.y;
    p->z = p->z * scale.z + offset.z;
}
