/*
 * Keeps a rotation quaternion and its 4x4 matrix in step, and changes them from drags, keyboard
 * turns and timer spins. MouseDown starts a drag. Each MouseMove maps the previous and the current
 * pixel into the region, turns that pair into a step quaternion with TrackballProject, and Spin
 * composes the step onto the rotation and passes the result to the renderer's model. MouseUp asks
 * the renderer to keep animating only when the last move came less than 25 ms before the release.
 */
#include "scene/tools/Trackball.h"

#include "data/BrainExpressionModel.h"
#include "scene/common/SceneRenderer.h"

#include <GL/glew.h>

#include <cmath>

namespace {

// The largest gap in milliseconds between the last move and the release that still leaves the ball
// spinning; a gap of 25 or more stops it.
constexpr unsigned SpinReleaseMilliseconds = 25;

// Scales the axis to unit length in place. A zero vector is left as it is, because dividing by 0
// would fill it with NaN.
void NormalizeAxis(float axis[3])
{
    float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    if (length == 0)
        return;
    for (int i = 0; i < 3; ++i)
        axis[i] /= length;
}

}

Trackball::Trackball(SceneRenderer* renderer)
    : renderer(renderer)
{
    // Starts from the identity rotation with no step, so the matrix is the identity before any
    // drag.
    Reset();
}

void Trackball::SetRenderer(SceneRenderer* newRenderer)
{
    renderer = newRenderer;
}

void Trackball::SetRegion(int x, int y, int width, int height, float newScale)
{
    regionX = x;
    regionY = y;
    regionWidth = width;
    regionHeight = height;
    scale = newScale;
}

void Trackball::SetRotation(const float q[4])
{
    rotation = {q[0], q[1], q[2], q[3]};
    // A new orientation carries no motion: a quick click afterwards must not
    // spin the scene by the whole rotation on every tick.
    increment = {0, 0, 0, 1};
    RebuildMatrix();
}

void Trackball::Reset()
{
    rotation = {0, 0, 0, 1};
    increment = rotation;
    RebuildMatrix();
}

void Trackball::RebuildMatrix()
{
    matrix = QuaternionToMatrix(rotation);
}

void Trackball::MultiplyMatrix() const
{
    glMultMatrixf(matrix.data());
}

bool Trackball::MouseDown(int, int x, int y, int, int time)
{
    // Only the start point and time are recorded; the rotation changes from the first move on.
    lastX = x;
    lastY = y;
    lastTime = time;
    dragging = true;
    return true;
}

bool Trackball::MouseMove(int x, int y, int, int time)
{
    if (!dragging)
        return true;
    // An unset region falls back to the whole window. The fallback is written into the fields, so
    // it stays until the next SetRegion.
    if (regionWidth <= 0)
    {
        regionX = 0;
        regionWidth = renderer->GetWidth();
    }
    if (regionHeight <= 0)
    {
        regionY = 0;
        regionHeight = renderer->GetHeight();
    }
    // An empty window has no ball to roll: mapping onto it would divide by 0.
    if (regionWidth <= 0 || regionHeight <= 0)
        return true;
    float windowHeight = static_cast<float>(renderer->GetHeight());
    // Example: a region 800 wide at 0 with scale 2 maps pixel 600 to (600/800 - 0.5) x 2 = 0.5.
    // mapY first flips pixel y to run upwards: in a window 600 high with the region at 0, pixel
    // 150 gives ((600 - 150)/600 - 0.5) x 2 = 0.5.
    auto mapX = [&](int px) { return (static_cast<float>(px - regionX) / static_cast<float>(regionWidth) - 0.5f) * scale; };
    auto mapY = [&](int py) {
        return ((windowHeight - static_cast<float>(py) - static_cast<float>(regionY)) / static_cast<float>(regionHeight) - 0.5f) * scale;
    };
    // The step runs from the last mapped point to this one, so each move turns the ball only by
    // the motion since the previous event. That last step is also what a quick release keeps
    // spinning.
    increment = TrackballProject(mapX(lastX), mapY(lastY), mapX(x), mapY(y));
    lastX = x;
    lastY = y;
    lastTime = time;
    Spin();
    return true;
}

bool Trackball::MouseUp(int, int, int, int, int time)
{
    dragging = false;
    // Unsigned, so that a clock that went backwards never counts as quick.
    unsigned elapsed = static_cast<unsigned>(time) - static_cast<unsigned>(lastTime);
    // Example: with the last move at 1000 and the release at 1020, the gap of 20 keeps the spin
    // going; a release at 1030 stops it.
    renderer->SetAnimating(elapsed < SpinReleaseMilliseconds);
    return true;
}

void Trackball::MouseCaptureLost()
{
    dragging = false;
}

void Trackball::Spin()
{
    // The step is composed in front of the rotation, so it acts after everything turned so far.
    // The model is written only when the renderer has one.
    rotation = ComposeRotations(increment, rotation);
    RebuildMatrix();
    if (BrainExpressionModel* model = renderer->GetModel())
        model->SetRotation(rotation.data(), false);
}

void Trackball::RotateAxisAngle(float axis[3], float angle, bool spin)
{
    NormalizeAxis(axis);
    if (spin)
    {
        float s = std::sin(angle);
        increment = {axis[0] * s, axis[1] * s, axis[2] * s, std::cos(angle)};
        Spin();
        renderer->SetAnimating(true);
        return;
    }
    float s = std::sin(angle / 2);
    // The half angle makes this a turn of exactly angle, applied once.
    rotation = ComposeRotations({axis[0] * s, axis[1] * s, axis[2] * s, std::cos(angle / 2)}, rotation);
    RebuildMatrix();
}
