/*
 * Turns wx window events into calls on the mouse, key and timer listeners, each inside
 * RunGuardedHandler, with times in milliseconds since the window was created. Mouse presses bind
 * the context, take the capture and set buttonDown and captured. Releases and lost captures undo
 * that. Events the handlers do not use are skipped on, so wx's default handling still sees them.
 */
#include "app/glwindow/CGLView.h"

#include "app/glwindow/GLViewInput.h"
#include "app/widgets/GuardedHandler.h"
#include "gl/KeyListener.h"
#include "gl/MouseListener.h"

#include <wx/app.h>

#include <chrono>

wxBEGIN_EVENT_TABLE(CGLView, wxGLCanvas)
    EVT_PAINT(CGLView::OnPaint)
    EVT_ERASE_BACKGROUND(CGLView::OnEraseBackground)
    EVT_SIZE(CGLView::OnSize)
    EVT_MOUSE_CAPTURE_LOST(CGLView::OnCaptureLost)
    EVT_LEFT_DOWN(CGLView::OnLeftDown)
    EVT_MIDDLE_DOWN(CGLView::OnMiddleDown)
    EVT_RIGHT_DOWN(CGLView::OnRightDown)
    EVT_LEFT_UP(CGLView::OnLeftUp)
    EVT_MIDDLE_UP(CGLView::OnMiddleUp)
    EVT_RIGHT_UP(CGLView::OnRightUp)
    EVT_LEFT_DCLICK(CGLView::OnLeftDoubleClick)
    EVT_MIDDLE_DCLICK(CGLView::OnMiddleDoubleClick)
    EVT_RIGHT_DCLICK(CGLView::OnRightDoubleClick)
    EVT_MOTION(CGLView::OnMouseMove)
    EVT_LEAVE_WINDOW(CGLView::OnMouseLeave)
    EVT_MOUSEWHEEL(CGLView::OnMouseWheel)
    EVT_CHAR(CGLView::OnChar)
    EVT_KEY_DOWN(CGLView::OnKeyDown)
    EVT_TIMER(GLDisplayTimerId, CGLView::OnTimer)
wxEND_EVENT_TABLE()

int CGLView::Now() const
{
    // Milliseconds since construction, taken from the steady clock so that changes to the wall
    // clock do not move it.
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - created).count());
}

int CGLView::Modifiers(const wxMouseState& state) const
{
    return ModifierBits(state.ShiftDown(), state.ControlDown(), state.AltDown());
}

void CGLView::OnActivateApp(wxActivateEvent& event)
{
    // Skipped so other handlers also see activation; losing activation counts as a lost capture.
    event.Skip();
    if (!event.GetActive())
        CaptureLost();
}

void CGLView::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    CaptureLost();
}

void CGLView::CaptureLost()
{
    // Only a capture this window recorded is reported, so the listener hears each loss once.
    if (!captured)
        return;
    RunGuardedHandler([&] {
        if (mouseListener)
            mouseListener->MouseCaptureLost();
    });
    ReleaseDisplayMouse();
}

void CGLView::MouseDown(int button, const wxMouseEvent& event)
{
    RunGuardedHandler([&] {
        // The listener's GL calls need this context; when it cannot be bound, the press is
        // dropped.
        if (!MakeCurrent())
            return;
        SetFocus();
        if (!HasCapture())
            wxWindow::CaptureMouse();
        // Set before the listener runs, so it may call CaptureDisplayMouse.
        buttonDown = true;
        captured = true;
        if (mouseListener)
            mouseListener->MouseDown(button, event.GetX(), event.GetY(), Modifiers(event), Now());
    });
}

void CGLView::MouseUp(int button, const wxMouseEvent& event)
{
    RunGuardedHandler([&] {
        // Released first, so the capture ends even when the context cannot be bound.
        ReleaseDisplayMouse();
        if (!MakeCurrent())
            return;
        if (mouseListener)
            mouseListener->MouseUp(button, event.GetX(), event.GetY(), Modifiers(event), Now());
        buttonDown = false;
    });
}

void CGLView::MouseDoubleClick(int button, const wxMouseEvent& event)
{
    RunGuardedHandler([&] {
        if (mouseListener)
            mouseListener->MouseDoubleClick(button, event.GetX(), event.GetY(), Modifiers(event), Now());
    });
}

void CGLView::OnMouseMove(wxMouseEvent& event)
{
    if (!mouseMoveEnabled)
        return;
    // Each move re-arms the leave event.
    leaveTracking = true;
    RunGuardedHandler([&] {
        if (mouseListener)
            mouseListener->MouseMove(event.GetX(), event.GetY(), Modifiers(event), Now());
    });
}

void CGLView::OnMouseLeave(wxMouseEvent& event)
{
    event.Skip();
    // Only a window that asked for the leave hears it, as it asks with each
    // move while moves are on.
    if (!leaveTracking)
        return;
    leaveTracking = false;
    RunGuardedHandler([&] {
        if (mouseListener)
            mouseListener->MouseLeave(Now());
    });
}

void CGLView::OnMouseWheel(wxMouseEvent& event)
{
    // Horizontal wheel events pass on unhandled.
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
        event.Skip();
        return;
    }
    RunGuardedHandler([&] {
        if (!mouseListener)
            return;
        // The wheel call gets screen coordinates, unlike the client coordinates of the other mouse
        // calls.
        wxPoint screen = ClientToScreen(event.GetPosition());
        mouseListener->MouseWheel(screen.x, screen.y, Modifiers(event), event.GetWheelRotation(), Now());
    });
}

void CGLView::OnChar(wxKeyEvent& event)
{
    // A letter with Alt held opens a menu of the frame: it is no typed
    // character, and the scene must not swallow it.
    if (event.AltDown()) {
        event.Skip();
        return;
    }
    RunGuardedHandler([&] {
        // Keys with no Unicode value produce no character.
        if (!keyListener || event.GetUnicodeKey() == WXK_NONE)
            return;
        const int modifiers = ModifierBits(event.ShiftDown(), event.ControlDown(), event.AltDown());
        // A character outside the Basic Multilingual Plane arrives as two calls, one per
        // surrogate, e.g. U+1F600 as 0xD83D then 0xDE00.
        for (char16_t unit : Utf16UnitsOfCharacter(static_cast<char32_t>(event.GetUnicodeKey())))
            keyListener->CharacterTyped(unit, modifiers, Now());
    });
}

void CGLView::OnKeyDown(wxKeyEvent& event)
{
    // Zero marks a key that is not a navigation key.
    const int key = NavigationKeyOfWxKey(event.GetKeyCode());
    if (key == 0) {
        // Other keys go on to become typed characters.
        event.Skip();
        return;
    }
    RunGuardedHandler([&] {
        if (keyListener)
            keyListener->NavigationKeyPressed(key, ModifierBits(event.ShiftDown(), event.ControlDown(), event.AltDown()),
                                              Now());
    });
}

void CGLView::OnTimer(wxTimerEvent&)
{
    RunGuardedHandler([&] {
        // Ticks that arrive after StopTimer find a null listener and do nothing.
        if (timerListener)
            timerListener->TimerTick();
    });
}
