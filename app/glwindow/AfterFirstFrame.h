#pragma once

#include <functional>

// Work that must not hold up the program's first frame: the desktop's tools,
// each a process of its own, would take the processors from the start-up.
// Work queued before the first frame runs once a window has shown it; work
// queued later runs at once. On the GUI thread only.
void RunAfterFirstFrame(std::function<void()> work);

// A window's frame is on the screen; the first call runs the queued work.
void FirstFrameShown();
