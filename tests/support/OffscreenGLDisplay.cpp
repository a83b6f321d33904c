/*
 * Stands in for a window during tests. It keeps a size, a renderer, mouse, key and timer
 * listeners, and flags for button and capture state. Tests drive it with Send calls, which pass
 * events to the listeners stamped with milliseconds since creation, and StepTimer fires the timer
 * by hand. Paint, SwapBuffers, CreateTextBox and Resize with a renderer first make the shared
 * offscreen context current and throw when contextLost is set.
 */
#include "support/OffscreenGLDisplay.h"

#include "gl/GLNames.h"
#include "support/OffscreenGLContext.h"
#include "support/OffscreenTextBox.h"

#include <GL/glew.h>

#include <stdexcept>

OffscreenGLDisplay::OffscreenGLDisplay(int width, int height) : width(width), height(height) {}

void OffscreenGLDisplay::Paint()
{
    if (!MakeCurrent())
        throw std::runtime_error("Error initializing OpenGL.");
    if (renderer)
        renderer->Render();
    // Finishing drawing here makes the pixels complete when a test reads them.
    glFinish();
}

void OffscreenGLDisplay::SwapBuffers()
{
    if (!MakeCurrent())
        throw std::runtime_error("Error setting OpenGL context.");
    // There is no back buffer, so a swap only finishes drawing.
    glFinish();
}

bool OffscreenGLDisplay::MakeCurrent()
{
    // When contextLost is set, every caller of MakeCurrent fails: four methods throw and
    // SendMouseDown drops the event.
    if (contextLost)
        return false;
    // The test program's one context stands for the window's; a test may
    // have released it.
    if (!IsGLContextCurrent() && OffscreenGLContext::Instance())
        OffscreenGLContext::Instance()->MakeCurrent();
    return true;
}

void OffscreenGLDisplay::CaptureMouse()
{
    if (!buttonDown)
        throw std::logic_error("The mouse can only be captured while a mouse button is down.");
    captured = true;
}

void OffscreenGLDisplay::StartTimer(unsigned milliseconds, TimerListener* listener)
{
    // A null listener is ignored and leaves any running timer in place.
    if (!listener)
        return;
    // Replacing a timer stops the old one. The interval is only stored, because nothing ticks
    // until StepTimer is called.
    StopTimer();
    timerInterval = milliseconds;
    timerListener = listener;
}

void OffscreenGLDisplay::StopTimer()
{
    timerListener = nullptr;
    timerInterval = 0;
}

// The unnamed bool parameter is ignored.
std::shared_ptr<GLTextBox> OffscreenGLDisplay::CreateTextBox(int boxWidth, int lines, bool, int alignment)
{
    if (!MakeCurrent())
        throw std::runtime_error("Error setting OpenGL context.");
    return std::make_shared<OffscreenTextBox>(boxWidth, lines, alignment);
}

void OffscreenGLDisplay::SetRenderer(GLRenderer* newRenderer)
{
    renderer = newRenderer;
    if (renderer) {
        // Initialize comes before Resize, and Resize receives the size already stored; a null
        // renderer only detaches the old one.
        renderer->Initialize();
        renderer->Resize(width, height);
    }
}

void OffscreenGLDisplay::Resize(int newWidth, int newHeight)
{
    // The size is stored even without a renderer, so a later SetRenderer uses it.
    width = newWidth;
    height = newHeight;
    if (!renderer)
        return;
    if (!MakeCurrent())
        throw std::runtime_error("Error setting OpenGL context.");
    renderer->Resize(width, height);
}

void OffscreenGLDisplay::SendMouseDown(int button, int x, int y, int modifiers)
{
    // With the context lost, the event is dropped and no flags change.
    if (!MakeCurrent())
        return;
    buttonDown = true;
    captured = true;
    if (mouseListener)
        mouseListener->MouseDown(button, x, y, modifiers, Now());
}

void OffscreenGLDisplay::SendMouseUp(int button, int x, int y, int modifiers)
{
    // captured is cleared before the listener runs and buttonDown after it, so CaptureMouse still
    // succeeds inside MouseUp.
    captured = false;
    if (MakeCurrent() && mouseListener)
        mouseListener->MouseUp(button, x, y, modifiers, Now());
    buttonDown = false;
}

void OffscreenGLDisplay::SendMouseDoubleClick(int button, int x, int y, int modifiers)
{
    if (mouseListener)
        mouseListener->MouseDoubleClick(button, x, y, modifiers, Now());
}

void OffscreenGLDisplay::SendMouseMove(int x, int y, int modifiers)
{
    // mouseMoveEnabled controls only move and leave events.
    if (mouseMoveEnabled && mouseListener)
        mouseListener->MouseMove(x, y, modifiers, Now());
}

void OffscreenGLDisplay::SendMouseLeave()
{
    if (mouseMoveEnabled && mouseListener)
        mouseListener->MouseLeave(Now());
}

void OffscreenGLDisplay::SendMouseWheel(int x, int y, int delta, int modifiers)
{
    // SendMouseWheel takes delta before modifiers, but the listener receives modifiers before
    // delta.
    if (mouseListener)
        mouseListener->MouseWheel(x, y, modifiers, delta, Now());
}

void OffscreenGLDisplay::SendCaptureLost()
{
    // Only delivered while captured, so after a mouse up the call does nothing.
    if (!captured)
        return;
    if (mouseListener)
        mouseListener->MouseCaptureLost();
    captured = false;
}

void OffscreenGLDisplay::SendCharacter(int character, int modifiers)
{
    if (keyListener)
        keyListener->CharacterTyped(character, modifiers, Now());
}

void OffscreenGLDisplay::SendNavigationKey(int key, int modifiers)
{
    if (keyListener)
        keyListener->NavigationKeyPressed(key, modifiers, Now());
}

void OffscreenGLDisplay::StepTimer()
{
    if (timerListener)
        timerListener->TimerTick();
}

int OffscreenGLDisplay::Now() const
{
    // Milliseconds since creation on the steady clock, cast to int.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - created).count());
}
