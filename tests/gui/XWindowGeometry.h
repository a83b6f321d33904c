#pragma once

#include <wx/gdicmn.h>

// The size the X server gives a window now. GTK passes a widget's new size
// on to its X window a little after wx reports it, and OpenGL draws into the
// X window.
wxSize XWindowSize(unsigned long window);
