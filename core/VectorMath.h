#pragma once

#include "core/Vector3.h"

// The out arguments may be one of the inputs.

void Cross(const Vector3& a, const Vector3& b, Vector3* out);
float Dot(const Vector3& a, const Vector3& b);
void Subtract(const Vector3& a, const Vector3& b, Vector3* out);
// A vector of length exactly 0 is left as it is.
void Normalize(Vector3* v);
// The cross product made unit length; a zero product stays zero.
void CrossNormalized(const Vector3& a, const Vector3& b, Vector3* out);
// Distance from point to the line through origin along direction, which the
// caller passes already unit length.
float PointLineDistance(const Vector3& origin, const Vector3& direction, const Vector3& point);
