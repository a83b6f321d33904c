#pragma once

#include "gl/GLDisplay.h"
#include "gl/GLRenderer.h"
#include "gl/KeyListener.h"
#include "gl/MouseListener.h"

#include <chrono>

// A display over the test program's offscreen context: Paint renders into
// whatever framebuffer is bound and waits for the drawing to finish, Redraw
// only counts, and the test plays the window system by sending input and
// stepping the timer. It delivers events as a window does: a press captures
// the mouse, moves and leaves need mouse moves enabled, events without a
// listener are dropped.
class OffscreenGLDisplay : public GLDisplay
{
public:
    OffscreenGLDisplay(int width, int height);

    void Paint() override;
    void Redraw() override { ++redrawRequests; }
    void SwapBuffers() override;
    bool MakeCurrent() override;
    void SetVerticalSync(bool on) override { verticalSync = on; }
    void SetMouseMoveEnabled(bool on) override { mouseMoveEnabled = on; }
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    void CaptureMouse() override;
    void ReleaseMouse() override { captured = false; }
    void StartTimer(unsigned milliseconds, TimerListener* listener) override;
    void StopTimer() override;
    std::shared_ptr<GLTextBox> CreateTextBox(int width, int lines, bool smallFont, int alignment) override;

    // Installing a renderer initialises it and gives it the display's size.
    void SetRenderer(GLRenderer* newRenderer);
    void SetMouseListener(MouseListener* listener) { mouseListener = listener; }
    void SetKeyListener(KeyListener* listener) { keyListener = listener; }
    void Resize(int newWidth, int newHeight);

    // While lost, MakeCurrent fails, as it does for a window whose context
    // has gone.
    void SetContextLost(bool lost) { contextLost = lost; }

    void SendMouseDown(int button, int x, int y, int modifiers = 0);
    void SendMouseUp(int button, int x, int y, int modifiers = 0);
    void SendMouseDoubleClick(int button, int x, int y, int modifiers = 0);
    void SendMouseMove(int x, int y, int modifiers = 0);
    void SendMouseLeave();
    void SendMouseWheel(int x, int y, int delta, int modifiers = 0);
    void SendCaptureLost();
    void SendCharacter(int character, int modifiers = 0);
    void SendNavigationKey(int key, int modifiers = 0);
    // One tick of the display's timer, when it runs.
    void StepTimer();

    int GetRedrawRequests() const { return redrawRequests; }
    bool IsMouseCaptured() const { return captured; }
    bool IsTimerRunning() const { return timerListener != nullptr; }
    unsigned GetTimerInterval() const { return timerInterval; }
    bool GetVerticalSync() const { return verticalSync; }

private:
    int Now() const;

    std::chrono::steady_clock::time_point created = std::chrono::steady_clock::now();
    int width;
    int height;
    GLRenderer* renderer = nullptr;
    MouseListener* mouseListener = nullptr;
    KeyListener* keyListener = nullptr;
    TimerListener* timerListener = nullptr;
    unsigned timerInterval = 0;
    int redrawRequests = 0;
    bool mouseMoveEnabled = false;
    bool buttonDown = false;
    bool captured = false;
    bool verticalSync = false;
    bool contextLost = false;
};
