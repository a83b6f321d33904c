#pragma once

#include "core/Matrix4.h"

// Row-major product a·b (for matrices in OpenGL order this is b·a). out may
// be a or b.
void MultiplyMatrix(const Matrix4& a, const Matrix4& b, Matrix4* out);
// out = m·v with m row-major; out may be v.
void TransformVector4(const Matrix4& m, const float v[4], float out[4]);
// Works in either index order. False for a singular matrix, and for one
// whose inverse is not finite, such as a matrix holding NaN; out is then
// unspecified.
bool InvertMatrix(const Matrix4& m, Matrix4* out);
// Window coordinates to object coordinates through the inverse of
// projection × model-view in OpenGL order; the viewport is x, y, width,
// height. False, with x, y and z untouched, when the point has no finite
// image: w of 0, an empty viewport, or values that are not finite.
bool Unproject(float winX, float winY, float winZ, const Matrix4& inverse, const int viewport[4], float* x, float* y, float* z);
