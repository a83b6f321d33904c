/*
 * Maps a pair of points onto a virtual ball to get the rotation between them, composes rotations
 * and turns them into OpenGL matrices. TrackballProject lifts both points with LiftOntoBall and
 * derives an axis and an angle from them. ComposeRotations counts its calls in one process-wide
 * counter and renormalises periodically.
 */
#include "scene/tools/TrackballMath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float BallRadiusSquared = 0.16f;
constexpr float SphereLimit = 0.28284273f;
constexpr float ChordDivisor = 0.8f;
constexpr int RenormaliseAfter = 97;

// Shared by every trackball: all live on the GUI thread.
int compositionCount = 0;

// The surface is a sphere inside r / sqrt 2 and the sheet z = r^2 / 2d outside it. At the boundary
// both give 0.2828, because sqrt(0.16 - 0.08) = 0.16 / 2 / 0.2828, so the two parts join without a
// step.
float LiftOntoBall(float x, float y)
{
    float d = std::sqrt(x * x + y * y);
    if (d < SphereLimit)
        return std::sqrt(BallRadiusSquared - d * d);
    return BallRadiusSquared / 2 / d;
}

}

Quaternion TrackballProject(float p1x, float p1y, float p2x, float p2y)
{
    if (p1x == p2x && p1y == p2y)
        return {0, 0, 0, 1};
    float z1 = LiftOntoBall(p1x, p1y);
    float z2 = LiftOntoBall(p2x, p2y);
    // The axis is the cross product of the second lifted point with the first.
    float axis[3] = {z1 * p2y - z2 * p1y, z2 * p1x - z1 * p2x, p1y * p2x - p1x * p2y};
    float dx = p1x - p2x, dy = p1y - p2y, dz = z1 - z2;
    // The chord divided by the ball's diameter is the sine of half the rotation angle. The clamp
    // keeps asin defined when points far out on the sheet are more than a diameter apart.
    float t = std::clamp(std::sqrt(dx * dx + dy * dy + dz * dz) / ChordDivisor, -1.0f, 1.0f);
    float halfAngle = std::asin(t);
    float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    // Lifted points on one line through the centre give no axis, so no rotation results.
    if (length == 0)
        return {0, 0, 0, 1};
    float s = std::sin(halfAngle) / length;
    return {axis[0] * s, axis[1] * s, axis[2] * s, std::cos(halfAngle)};
}

Quaternion ComposeRotations(const Quaternion& q1, const Quaternion& q2)
{
    Quaternion q;
    q[0] = q1[0] * q2[3] + q2[0] * q1[3] + (q2[1] * q1[2] - q2[2] * q1[1]);
    q[1] = q1[1] * q2[3] + q2[1] * q1[3] + (q2[2] * q1[0] - q2[0] * q1[2]);
    q[2] = q1[2] * q2[3] + q2[2] * q1[3] + (q2[0] * q1[1] - q2[1] * q1[0]);
    q[3] = q1[3] * q2[3] - (q1[0] * q2[0] + q1[1] * q2[1] + q1[2] * q2[2]);
    // The counter is zeroed before the division, so the 98th, 196th and later multiples take this
    // branch.
    if (++compositionCount > RenormaliseAfter)
    {
        compositionCount = 0;
        float sumOfSquares = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
        for (float& component : q)
            component /= sumOfSquares;
    }
    return q;
}

std::array<float, 16> QuaternionToMatrix(const Quaternion& q)
{
    float x = q[0], y = q[1], z = q[2], w = q[3];
    return {1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (z * x + y * w), 0,
            2 * (x * y + z * w), 1 - 2 * (z * z + x * x), 2 * (y * z - x * w), 0,
            2 * (z * x - y * w), 2 * (y * z + x * w), 1 - 2 * (y * y + x * x), 0,
            0, 0, 0, 1};
}

void ResetTrackballCompositionCount()
{
    compositionCount = 0;
}
