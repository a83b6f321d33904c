#pragma once

#include <string>

// The tool tip of the structure lists' header at x: the two check-box
// columns ("A" and "D") lie left of the room kept for the lists' vertical
// scroll bar. Empty elsewhere.
std::string HeaderToolTipAt(int x, int clientWidth, int iconColumnWidth, int scrollBarWidth);
