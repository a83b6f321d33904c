#pragma once

#include "gl/GLDisplay.h"

// The display contract for a class that is a window too. Three of the
// contract's operations share their names with the window class's own
// (buffer swap and mouse capture), so they reach the window under names of
// their own and neither meaning hides the other.
class WindowGLDisplay : public GLDisplay
{
public:
    void SwapBuffers() final { SwapDisplayBuffers(); }
    void CaptureMouse() final { CaptureDisplayMouse(); }
    void ReleaseMouse() final { ReleaseDisplayMouse(); }

protected:
    virtual void SwapDisplayBuffers() = 0;
    virtual void CaptureDisplayMouse() = 0;
    virtual void ReleaseDisplayMouse() = 0;
};
