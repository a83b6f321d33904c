#pragma once

#include "gl/GLTextBox.h"
#include "gl/TimerListener.h"

#include <memory>

// The id of a display's one timer.
constexpr int GLDisplayTimerId = 1000;

// A window with an OpenGL context. It owns no scene: it draws through one
// renderer, sends mouse, key and timer events to one listener of each kind and
// makes text boxes for whoever draws into it. Installing the renderer (which
// gets Initialize, then Resize with the client size) and the listeners is up
// to the implementing window.
//
// A press makes the context current (or is dropped), captures the mouse and
// goes to MouseDown; a release ends the capture and goes to MouseUp. Moves and
// leaves arrive only while mouse moves are enabled, which they are not when a
// display is made. Events with no listener of their kind are dropped, and the
// listeners' results are ignored. A listener may call back into the display.
class GLDisplay
{
public:
    virtual ~GLDisplay() = default;

    // Makes the context current (throws std::runtime_error "Error
    // initializing OpenGL." when it cannot), renders and swaps, all at once;
    // nothing while the window is hidden.
    virtual void Paint() = 0;
    // Asks for a repaint later and returns at once.
    virtual void Redraw() = 0;
    // Throws std::runtime_error "Error setting OpenGL context." when the
    // context cannot be made current.
    virtual void SwapBuffers() = 0;
    // True when the display's context is current afterwards.
    virtual bool MakeCurrent() = 0;
    // Nothing when the driver offers no swap-interval control.
    virtual void SetVerticalSync(bool on) = 0;
    virtual void SetMouseMoveEnabled(bool on) = 0;
    // The client size in pixels as of the last resize.
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    // Keeps mouse events coming while the pointer is outside the window. Only
    // while a button is down: otherwise throws std::logic_error "The mouse can
    // only be captured while a mouse button is down.".
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    // Stops a running timer first; a null listener changes nothing. The
    // listener is kept only when the timer could be started, and a timer that
    // cannot be started leaves none running, without an error.
    virtual void StartTimer(unsigned milliseconds, TimerListener* listener) = 0;
    // Forgets the timer's listener too.
    virtual void StopTimer() = 0;
    // Makes the context current first (throws std::runtime_error "Error
    // setting OpenGL context." when it cannot). Lines below 1 count as 1;
    // smallFont picks an 8-point font; alignment 0 left, 1 centred, 2 right.
    virtual std::shared_ptr<GLTextBox> CreateTextBox(int width, int lines, bool smallFont, int alignment) = 0;
};
