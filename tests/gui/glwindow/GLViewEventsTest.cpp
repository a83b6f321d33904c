/*
 * Sends made-up wx mouse, key and timer events to a CGLView and checks the strings its
 * EventRecorder listener records. Mouse and Key return closures that fill in position, modifiers,
 * wheel fields or key code. Send then passes the event through the view's own handler. The main
 * test runs a table of steps in order on one view, so settings such as enabled moves carry over
 * from one row to the next.
 */
#include "../GLViewFixture.h"

#include "gl/GLDisplay.h"

#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Modifiers
{
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// wxMouseEvent and wxKeyEvent both derive from wxKeyboardState, so one helper sets modifiers for
// both.
void Hold(wxKeyboardState& state, Modifiers held)
{
    state.SetShiftDown(held.shift);
    state.SetControlDown(held.control);
    state.SetAltDown(held.alt);
}

void Send(CGLView* view, wxEvent& event)
{
    event.SetEventObject(view);
    view->GetEventHandler()->ProcessEvent(event);
}

std::function<void(CGLView*)> Mouse(wxEventType type, int x, int y, Modifiers held = {}, int rotation = 0,
                                    wxMouseWheelAxis axis = wxMOUSE_WHEEL_VERTICAL)
{
    return [=](CGLView* view) {
        wxMouseEvent event(type);
        event.m_x = x;
        event.m_y = y;
        Hold(event, held);
        event.m_wheelRotation = rotation;
        // 120 is one notch. The recorded wheel value is the raw rotation (120, -240), not a count
        // of notches.
        event.m_wheelDelta = 120;
        event.m_wheelAxis = axis;
        Send(view, event);
    };
}

std::function<void(CGLView*)> Key(wxEventType type, int keyCode, wxChar character, Modifiers held = {})
{
    return [=](CGLView* view) {
        wxKeyEvent event(type);
        event.m_keyCode = keyCode;
        event.m_uniChar = character;
        Hold(event, held);
        Send(view, event);
    };
}

// Events sent one after the other to one window, with what its listeners
// hear from each.
struct Step
{
    const char* what;
    std::function<void(CGLView*)> send;
    std::vector<std::string> heard;
};

TEST_F(GLViewTest, WindowEventsBecomeListenerCalls)
{
    CGLView* view = MakeView();
    view->SetMouseListener(&recorder);
    view->SetKeyListener(&recorder);
    const wxPoint wheelOnScreen = view->ClientToScreen(wxPoint(2, 3));
    const std::string wheelAt = std::to_string(wheelOnScreen.x) + " " + std::to_string(wheelOnScreen.y);

    // A mouse record reads "kind button x y modifiers": buttons are 0 left, 1 middle, 2 right;
    // modifier bits are Shift 1, Control 2, Alt 4, so all three give 7. Moves are reported only
    // after SetMouseMoveEnabled, and a leave only once after a move. Wheel records carry the
    // screen position, and sideways wheels are ignored. Navigation key-downs become numbered keys,
    // letter key-downs are dropped, and typed characters arrive as UTF-16 units. For example,
    // 0x1F600 becomes 0xD83D and 0xDE00 (55357, 56832). Characters typed with Alt, and function
    // keys, are dropped.
    const std::vector<Step> steps = {
        {"left press with Shift", Mouse(wxEVT_LEFT_DOWN, 5, 6, {true, false, false}), {"down 0 5 6 1"}},
        {"left release", Mouse(wxEVT_LEFT_UP, 5, 7), {"up 0 5 7 0"}},
        {"middle press with Control", Mouse(wxEVT_MIDDLE_DOWN, 7, 8, {false, true, false}), {"down 1 7 8 2"}},
        {"middle release", Mouse(wxEVT_MIDDLE_UP, 7, 8), {"up 1 7 8 0"}},
        {"right press with Alt", Mouse(wxEVT_RIGHT_DOWN, 1, 2, {false, false, true}), {"down 2 1 2 4"}},
        {"right release with all three", Mouse(wxEVT_RIGHT_UP, 1, 2, {true, true, true}), {"up 2 1 2 7"}},
        {"left double click", Mouse(wxEVT_LEFT_DCLICK, 3, 4), {"double 0 3 4 0"}},
        {"middle double click", Mouse(wxEVT_MIDDLE_DCLICK, 3, 4), {"double 1 3 4 0"}},
        {"right double click", Mouse(wxEVT_RIGHT_DCLICK, 3, 4), {"double 2 3 4 0"}},
        {"move while moves are off", Mouse(wxEVT_MOTION, 9, 10), {}},
        {"leave never asked for", Mouse(wxEVT_LEAVE_WINDOW, 9, 10), {}},
        {"moves on", [](CGLView* view) { view->SetMouseMoveEnabled(true); }, {}},
        {"move", Mouse(wxEVT_MOTION, 9, 10, {false, true, false}), {"move 9 10 2"}},
        {"leave after the move", Mouse(wxEVT_LEAVE_WINDOW, 9, 10), {"leave"}},
        {"second leave", Mouse(wxEVT_LEAVE_WINDOW, 9, 10), {}},
        {"wheel a notch away, at screen position", Mouse(wxEVT_MOUSEWHEEL, 2, 3, {}, 120), {"wheel " + wheelAt + " 0 120"}},
        {"wheel towards", Mouse(wxEVT_MOUSEWHEEL, 2, 3, {true, false, false}, -240), {"wheel " + wheelAt + " 1 -240"}},
        {"sideways wheel", Mouse(wxEVT_MOUSEWHEEL, 2, 3, {}, 120, wxMOUSE_WHEEL_HORIZONTAL), {}},
        {"Page Up", Key(wxEVT_KEY_DOWN, WXK_PAGEUP, WXK_NONE), {"key 5 0"}},
        {"Up", Key(wxEVT_KEY_DOWN, WXK_UP, WXK_NONE), {"key 1 0"}},
        {"keypad Left with Shift", Key(wxEVT_KEY_DOWN, WXK_NUMPAD_LEFT, WXK_NONE, {true, false, false}), {"key 3 1"}},
        {"End with Control", Key(wxEVT_KEY_DOWN, WXK_END, WXK_NONE, {false, true, false}), {"key 8 2"}},
        {"letter key", Key(wxEVT_KEY_DOWN, 'A', 'A'), {}},
        {"letter typed", Key(wxEVT_CHAR, 'a', 'a'), {"char 97 0"}},
        {"capital typed", Key(wxEVT_CHAR, 'A', 'A', {true, false, false}), {"char 65 1"}},
        {"letter with Alt, a menu's key", Key(wxEVT_CHAR, 'a', 'a', {false, false, true}), {}},
        {"character above the basic plane", Key(wxEVT_CHAR, WXK_NONE, wxChar(0x1F600)),
         {"char 55357 0", "char 56832 0"}},
        {"function key typed", Key(wxEVT_CHAR, WXK_F1, WXK_NONE), {}},
        {"no listeners", [](CGLView* view) { view->SetMouseListener(nullptr); view->SetKeyListener(nullptr); }, {}},
        {"press without a listener", Mouse(wxEVT_LEFT_DOWN, 1, 1), {}},
        {"release without a listener", Mouse(wxEVT_LEFT_UP, 1, 1), {}},
        {"key without a listener", Key(wxEVT_KEY_DOWN, WXK_HOME, WXK_NONE), {}},
    };
    // Clearing before each row compares only what that row caused, and SCOPED_TRACE names the row
    // in any failure.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        recorder.events.clear();
        step.send(view);
        EXPECT_EQ(recorder.events, step.heard);
    }
}

TEST_F(GLViewTest, EventTimesCountMillisecondsFromTheWindowsMaking)
{
    const auto before = std::chrono::steady_clock::now();
    CGLView* view = MakeView();
    view->SetMouseListener(&recorder);
    PumpFor(std::chrono::milliseconds(30));
    Mouse(wxEVT_LEFT_DCLICK, 0, 0)(view);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before).count();
    ASSERT_EQ(recorder.times.size(), 1u);
    // At least the 30 ms pumped, and no more than the time since before the view was made, so the
    // clock starts when the view is created.
    EXPECT_GE(recorder.times[0], 30);
    EXPECT_LE(recorder.times[0], elapsed);
}

TEST_F(GLViewTest, OnlyTheDisplaysTimerIdTicks)
{
    CGLView* view = MakeView();
    // A 100000 ms period keeps a real tick out of the test, so only the sent events count. Of the
    // two ids, only GLDisplayTimerId is expected to tick.
    view->StartTimer(100000, &recorder);
    for (int id : {GLDisplayTimerId + 1, GLDisplayTimerId}) {
        wxTimer source(view, id);
        wxTimerEvent event(source);
        Send(view, event);
    }
    EXPECT_EQ(recorder.events, std::vector<std::string>{"tick"});
}

}
