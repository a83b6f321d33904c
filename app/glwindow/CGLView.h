#pragma once

#include "app/glwindow/WindowGLDisplay.h"
#include "core/UserPreferencesListener.h"
#include "platform/TextBoxRaster.h"

// GLEW must come before the gl.h that wx's canvas brings.
#include <GL/glew.h>
#include <wx/glcanvas.h>
#include <wx/timer.h>

#include <chrono>
#include <memory>
#include <string>

class DibSection;
class GLRenderer;
class GLShareGroup;
class KeyListener;
class MouseListener;
class StatusTextSink;
class TimerListener;

// The OpenGL window of an atlas window: a canvas with its own context in the
// program's shared object namespace, drawing through one renderer and turning
// window events into the display's mouse, key and timer calls. Its context is
// made when the window is, so the renderer may use GL from its Initialize on.
// Errors of painting and resizing reach the user through the status bar
// given, never as exceptions out of the event loop.
class CGLView : public wxGLCanvas, public WindowGLDisplay, public UserPreferencesListener
{
public:
    // Throws std::runtime_error with the user's sentence when the display
    // cannot carry the window, and UserCancelledOperationException when the
    // user chooses not to go on with a slow display; the window is gone then.
    // The status bar must outlive the window.
    CGLView(wxWindow* parent, const std::string& name, int x, int y, int width, int height,
            StatusTextSink* statusBar);
    ~CGLView() override;

    // Initialises the renderer in this window's context and gives it the
    // window's size; its exceptions reach the caller, and "Error setting
    // OpenGL context." when the context cannot be made current. Not owned.
    void SetRenderer(GLRenderer* newRenderer);
    void SetMouseListener(MouseListener* listener) { mouseListener = listener; }
    void SetKeyListener(KeyListener* listener) { keyListener = listener; }
    GLRenderer* GetRenderer() { return renderer; }
    // Renders a frame and puts it on the clipboard as a 32-bit bitmap.
    void CopyImageToClipboard();
    // Stops the timer and lets the context go; the window draws no more.
    void DestroyContext();
    // Throws std::runtime_error "Error setting OpenGL context." when a
    // renderer is set and the context cannot be made current.
    void Resize(int newWidth, int newHeight);

    void Paint() override;
    void Redraw() override;
    bool MakeCurrent() override;
    void SetVerticalSync(bool on) override;
    void SetMouseMoveEnabled(bool on) override { mouseMoveEnabled = on; }
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    void StartTimer(unsigned milliseconds, TimerListener* listener) override;
    void StopTimer() override;
    std::shared_ptr<GLTextBox> CreateTextBox(int boxWidth, int lines, bool smallFont, int alignment) override;

    void PreferenceChanged(int preferenceId) override;

protected:
    void SwapDisplayBuffers() override;
    void CaptureDisplayMouse() override;
    void ReleaseDisplayMouse() override;

private:
    struct Format;
    CGLView(wxWindow* parent, const std::string& name, int x, int y, int width, int height,
            StatusTextSink* statusBar, const Format& format);
    static Format ChooseFormat();
    void MakeContext(const Format& format);
    // Sizes the buffers of the bound context to the window anew.
    void ResizeBuffersToWindow();
    // Swaps, and signals the first frame to a benchmark that waits for it.
    void SwapAndSignal();
    void CheckExtensions();
    void AskAboutSlowDisplay(const Format& format);
    void ShowDiagnostic();

    // Renders and swaps (reading the frame into `image` before the swap when
    // given); a failure goes to the status bar. False when it failed.
    bool PaintFrame(DibSection* image);
    int Now() const;
    int Modifiers(const wxMouseState& state) const;
    void MouseDown(int button, const wxMouseEvent& event);
    void MouseUp(int button, const wxMouseEvent& event);
    void MouseDoubleClick(int button, const wxMouseEvent& event);
    void CaptureLost();

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnActivateApp(wxActivateEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnLeftDown(wxMouseEvent& event) { MouseDown(0, event); }
    void OnMiddleDown(wxMouseEvent& event) { MouseDown(1, event); }
    void OnRightDown(wxMouseEvent& event) { MouseDown(2, event); }
    void OnLeftUp(wxMouseEvent& event) { MouseUp(0, event); }
    void OnMiddleUp(wxMouseEvent& event) { MouseUp(1, event); }
    void OnRightUp(wxMouseEvent& event) { MouseUp(2, event); }
    void OnLeftDoubleClick(wxMouseEvent& event) { MouseDoubleClick(0, event); }
    void OnMiddleDoubleClick(wxMouseEvent& event) { MouseDoubleClick(1, event); }
    void OnRightDoubleClick(wxMouseEvent& event) { MouseDoubleClick(2, event); }
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseLeave(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnTimer(wxTimerEvent& event);

    StatusTextSink* statusBar;
    std::shared_ptr<GLShareGroup> shareGroup;
    std::shared_ptr<wxGLContext> context;
    // The GLX handles of the context once it was first made current.
    void* glxContext = nullptr;
    void* xDisplay = nullptr;
    bool extensionsTested = false;
    bool multisampleSupported = false;
    void (*swapInterval)(void* display, unsigned long drawable, int interval) = nullptr;
    GLRenderer* renderer = nullptr;
    MouseListener* mouseListener = nullptr;
    KeyListener* keyListener = nullptr;
    int width;
    int height;
    bool leaveTracking = false;
    bool buttonDown = false;
    bool captured = false;
    TimerListener* timerListener = nullptr;
    wxTimer timer;
    bool mouseMoveEnabled = false;
    bool firstFrameDrawn = false;
    std::chrono::steady_clock::time_point created;
    TextBoxFonts textBoxFonts;

    wxDECLARE_EVENT_TABLE();
};
