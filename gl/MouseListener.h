#pragma once

enum MouseButton
{
    MouseButtonLeft = 0,
    MouseButtonMiddle = 1,
    MouseButtonRight = 2,
};

// Bits of the modifiers argument of mouse and key events: the keys held when
// the event was generated.
enum Modifier
{
    ModifierShift = 1,
    ModifierControl = 2,
    ModifierAlt = 4,
};

// Mouse events of a display. Positions are pixels in the display's client
// area from its top-left corner, y downwards (the wheel alone gives screen
// coordinates); times are milliseconds since the display was made. A handler
// returns true when it consumed the event, so that a renderer forwarding a
// press to several listeners stops at the first taker and keeps it as the
// receiver of the moves and the release. Every handler does nothing by
// default, so a listener overrides only what it handles.
class MouseListener
{
public:
    virtual ~MouseListener() = default;

    virtual bool MouseDown(int button, int x, int y, int modifiers, int time);
    virtual bool MouseUp(int button, int x, int y, int modifiers, int time);
    virtual bool MouseDoubleClick(int button, int x, int y, int modifiers, int time);
    virtual bool MouseMove(int x, int y, int modifiers, int time);
    virtual bool MouseLeave(int time);
    // delta: 120 a notch, positive away from the user.
    virtual bool MouseWheel(int x, int y, int modifiers, int delta, int time);
    virtual void MouseCaptureLost();
};
