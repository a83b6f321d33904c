#pragma once

#include <optional>

// How a top-level window is shown.
enum class WindowShowState
{
    Normal,
    Minimized,
    Maximized,
};

struct WindowRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where the main window opens and where it was when it closed: its normal
// rectangle (the one it has when neither maximised nor minimised) in screen
// coordinates, its size without the window manager's decorations, and how
// it is shown.
struct WindowPlacement
{
    WindowRect normal;
    WindowShowState show = WindowShowState::Normal;
};

// What the placement is measured against.
struct ScreenGeometry
{
    WindowRect screen;
    // The screen less the desktop's panels; stored rectangles are relative
    // to its origin.
    WindowRect workArea;
    int iconWidth = 32;
    int iconHeight = 32;
};

// The placement stored when the main window last closed ("Main Window
// Status", "... Top", "... Left", "... Bottom", "... Right" in "Settings"),
// kept on the screen: a position past the right or bottom edge is pulled
// back to one icon size inside. None when any value is missing or the
// rectangle is empty: the window system places the window then.
std::optional<WindowPlacement> LoadMainWindowPlacement(const ScreenGeometry& geometry);

void SaveMainWindowPlacement(const WindowPlacement& placement, const ScreenGeometry& geometry);
