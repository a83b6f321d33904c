#pragma once

#include "core/Matrix4.h"

class GLStateReader;

// The depth, half-way between the near and far planes, at which the mouse
// tools unproject a press that needs no depth of its own.
constexpr float kPressDepth = 0.5f;

// The viewport and the inverse of projection x model-view of a view, read at
// a press so that every later event of the drag unprojects the same way.
class PressTransform
{
public:
    // False when the matrices have no inverse; the transform is then unusable.
    bool Read(GLStateReader* reader);
    bool IsValid() const { return valid; }
    int ViewportHeight() const { return viewport[3]; }
    // A window point (y downwards, in a window `height` pixels high) at a
    // depth to scene coordinates. False when the point has no image.
    bool Unproject(int x, int y, int height, float depth, float point[3]) const;

private:
    bool valid = false;
    int viewport[4] = {0, 0, 0, 0};
    Matrix4 inverse;
};
