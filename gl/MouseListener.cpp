/*
 * Holds the default mouse handlers: each returns false, so an event a listener does not handle
 * counts as not consumed and goes on to the next listener.
 */
#include "gl/MouseListener.h"

bool MouseListener::MouseDown(int, int, int, int, int) { return false; }

bool MouseListener::MouseUp(int, int, int, int, int) { return false; }

bool MouseListener::MouseDoubleClick(int, int, int, int, int) { return false; }

bool MouseListener::MouseMove(int, int, int, int) { return false; }

bool MouseListener::MouseLeave(int) { return false; }

bool MouseListener::MouseWheel(int, int, int, int, int) { return false; }

void MouseListener::MouseCaptureLost() {}
