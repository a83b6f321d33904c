#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

// The size the X server gives a window now. GTK passes a widget's new size
// on to its X window a little after wx reports it, and OpenGL draws into the
// X window.
wxSize XWindowSize(unsigned long window);

// Where the X server has put a top-level window's own area (without a
// window manager's frame) on the screen, and its size; an empty rectangle
// while the window has none.
wxRect XScreenRect(const wxTopLevelWindow& window);
