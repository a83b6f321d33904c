#pragma once

#include "gl/MouseListener.h"
#include "scene/tools/TrackballMath.h"

#include <array>

class SceneRenderer;

// Turns drags into rotations of the scene with a virtual trackball. The drag
// runs across a window rectangle that the renderer sets at each press (a
// view's viewport, or the compass box); each move composes its step onto the
// rotation and writes the rotation into the window's model. A release within
// 25 ms of the last move keeps the ball spinning with that step, driven by
// the renderer's timer through Spin.
class Trackball : public MouseListener
{
public:
    explicit Trackball(SceneRenderer* renderer);

    bool MouseDown(int button, int x, int y, int modifiers, int time) override;
    bool MouseUp(int button, int x, int y, int modifiers, int time) override;
    bool MouseMove(int x, int y, int modifiers, int time) override;
    // Ends the drag without throwing the ball into a spin.
    void MouseCaptureLost() override;

    virtual void SetRenderer(SceneRenderer* renderer);
    // y upwards from the window's lower edge; a width or height of 0 or less
    // stands for the whole window. scale multiplies the mapped coordinates,
    // which run from -0.5 to 0.5 across the rectangle.
    virtual void SetRegion(int x, int y, int width, int height, float scale);

    // Replaces the rotation and stills the step; the model is not told.
    void SetRotation(const float q[4]);
    // One more step of the last increment, written to the model silently.
    void Spin();
    // Keyboard rotation about `axis`, normalised in place. With spin the step
    // (twice the angle) keeps repeating on the renderer's timer; without, the
    // rotation turns by the angle once and the model catches up with the next
    // drag or spin step.
    void RotateAxisAngle(float axis[3], float angle, bool spin);
    void MultiplyMatrix() const;
    float* GetMatrix() { return matrix.data(); }
    const Quaternion& GetRotation() const { return rotation; }
    const Quaternion& GetIncrement() const { return increment; }
    void Reset();

private:
    void RebuildMatrix();

    SceneRenderer* renderer;
    int regionX = 0;
    int regionY = 0;
    int regionWidth = 0;
    int regionHeight = 0;
    float scale = 2.0f;
    Quaternion rotation{};
    Quaternion increment{};
    std::array<float, 16> matrix{};
    int lastX = 0;
    int lastY = 0;
    bool dragging = false;
    int lastTime = 0;
};
