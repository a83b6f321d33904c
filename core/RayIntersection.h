#pragma once

#include "core/Vector3.h"

// Ray tests return the ray parameter t of the hit, the hit point being
// origin + t × direction, and FLT_MAX for a miss, so that the nearest of
// several hits is the smallest result. A hit behind the origin has a
// negative t. Rays and corners holding NaN miss.

float IntersectRayTriangle(const Vector3& origin, const Vector3& direction, const Vector3& c0, const Vector3& c1, const Vector3& c2);
// The triangles (q0, q1, q2) and (q0, q2, q3).
float IntersectRayQuad(const Vector3& origin, const Vector3& direction, const Vector3& q0, const Vector3& q1, const Vector3& q2, const Vector3& q3);

// Whether the whole line through origin along direction (both ways, as the
// tests above count hits behind the origin) meets the box low..high, faces
// included: a cheap test before exact ones. A line that is not finite always
// meets it, and is left to the exact tests.
bool LineMeetsBox(const Vector3& origin, const Vector3& direction, const Vector3& low, const Vector3& high);
