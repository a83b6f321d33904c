#pragma once

#include <array>

// A rotation as a unit quaternion (x, y, z, w).
using Quaternion = std::array<float, 4>;

// The rotation that carries the first window point, lifted onto the ball, to
// the second. Points are in ball units: the ball's radius is 0.4, and it
// blends into a hyperbolic sheet beyond r / sqrt 2.
Quaternion TrackballProject(float p1x, float p1y, float p2x, float p2y);
// q1 applied after q2. Every 98th composition of the process renormalises
// the result, so that rounding cannot pull the rotation off unit length.
Quaternion ComposeRotations(const Quaternion& q1, const Quaternion& q2);
// The rotation as a matrix in OpenGL's column-major order.
std::array<float, 16> QuaternionToMatrix(const Quaternion& q);
// For tests: the composition count back to its start.
void ResetTrackballCompositionCount();
