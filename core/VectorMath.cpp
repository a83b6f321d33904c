/*
 * Small single-precision vector helpers built on Dot and Subtract. Each result is computed into a
 * temporary before being stored, so an output may alias an input. PointLineDistance projects the
 * point onto the line and measures what is left over.
 */
#include "core/VectorMath.h"

#include <cmath>

void Cross(const Vector3& a, const Vector3& b, Vector3* out)
{
    *out = Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

void Subtract(const Vector3& a, const Vector3& b, Vector3* out)
{
    *out = Vector3{a.x - b.x, a.y - b.y, a.z - b.z};
}

void Normalize(Vector3* v)
{
    float length = std::sqrt(Dot(*v, *v));
    // A zero length returns early rather than divide by zero.
    if (length == 0)
        return;
    v->x /= length;
    v->y /= length;
    v->z /= length;
}

void CrossNormalized(const Vector3& a, const Vector3& b, Vector3* out)
{
    Cross(a, b, out);
    Normalize(out);
}

float PointLineDistance(const Vector3& origin, const Vector3& direction, const Vector3& point)
{
    Vector3 offset;
    Subtract(point, origin, &offset);
    // The projection length along direction; this is only correct when direction has unit length.
    float t = Dot(offset, direction);
    Vector3 nearest{origin.x + t * direction.x, origin.y + t * direction.y, origin.z + t * direction.z};
    Vector3 across;
    Subtract(point, nearest, &across);
    return std::sqrt(Dot(across, across));
}
