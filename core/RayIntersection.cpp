/*
 * Ray tests against triangles, quads and an axis-aligned box. The quad test runs the triangle test
 * on two halves and keeps the nearer t; the box test is a slab test used to filter before those
 * exact tests.
 */
#include "core/RayIntersection.h"

#include "core/VectorMath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

// The Möller–Trumbore test. Every test is written so that NaN fails it,
// which keeps NaN out of the results that callers compare.
float IntersectRayTriangle(const Vector3& origin, const Vector3& direction, const Vector3& c0, const Vector3& c1, const Vector3& c2)
{
    Vector3 e1, e2, p;
    Subtract(c1, c0, &e1);
    Subtract(c2, c0, &e2);
    Cross(direction, e2, &p);
    float det = Dot(e1, p);
    // A determinant near zero means the ray runs parallel to the triangle's plane.
    if (!(std::fabs(static_cast<double>(det)) >= 1e-6))
        return FLT_MAX;
    float inverse = 1 / det;
    Vector3 s;
    Subtract(origin, c0, &s);
    float u = Dot(s, p) * inverse;
    if (!(u >= 0 && u <= 1))
        return FLT_MAX;
    Vector3 q;
    Cross(s, e1, &q);
    float v = Dot(direction, q) * inverse;
    // A u + v above 1 puts the point beyond the edge from c1 to c2.
    if (!(v >= 0 && u + v <= 1))
        return FLT_MAX;
    float t = Dot(e2, q) * inverse;
    return std::isnan(t) ? FLT_MAX : t;
}

float IntersectRayQuad(const Vector3& origin, const Vector3& direction, const Vector3& q0, const Vector3& q1, const Vector3& q2, const Vector3& q3)
{
    float first = IntersectRayTriangle(origin, direction, q0, q1, q2);
    float second = IntersectRayTriangle(origin, direction, q0, q2, q3);
    // On a tie, or when both miss with FLT_MAX, first is returned, so a hit on the shared diagonal
    // q0–q2 counts once.
    return second < first ? second : first;
}

bool LineMeetsBox(const Vector3& origin, const Vector3& direction, const Vector3& low, const Vector3& high)
{
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float lo[3] = {low.x, low.y, low.z};
    const float hi[3] = {high.x, high.y, high.z};
    double nearest = -HUGE_VAL;
    double farthest = HUGE_VAL;
    // Each axis narrows the interval of t between its two slab planes; for example, origin x 0,
    // direction x 2 and box x 1..3 give t from 0.5 to 1.5.
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(d[axis]) || !std::isfinite(o[axis]))
            return true;
        if (d[axis] == 0) {
            // A line parallel to an axis's slabs meets the box only if it already lies between
            // them.
            if (o[axis] < lo[axis] || o[axis] > hi[axis])
                return false;
            continue;
        }
        double t1 = (static_cast<double>(lo[axis]) - o[axis]) / d[axis];
        double t2 = (static_cast<double>(hi[axis]) - o[axis]) / d[axis];
        nearest = std::max(nearest, std::min(t1, t2));
        farthest = std::min(farthest, std::max(t1, t2));
    }
    return nearest <= farthest;
}
