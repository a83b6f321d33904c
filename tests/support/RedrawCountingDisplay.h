#pragma once

#include "gl/GLDisplay.h"

#include <memory>

// A display without a window for objects that only ask it for redraws: it
// counts them and does nothing else.
class RedrawCountingDisplay : public GLDisplay
{
public:
    void Paint() override {}
    void Redraw() override { ++redraws; }
    void SwapBuffers() override {}
    bool MakeCurrent() override { return true; }
    void SetVerticalSync(bool) override {}
    void SetMouseMoveEnabled(bool) override {}
    int GetWidth() override { return 0; }
    int GetHeight() override { return 0; }
    void CaptureMouse() override {}
    void ReleaseMouse() override {}
    void StartTimer(unsigned, TimerListener*) override {}
    void StopTimer() override {}
    std::shared_ptr<GLTextBox> CreateTextBox(int, int, bool, int) override { return nullptr; }

    int redraws = 0;
};
