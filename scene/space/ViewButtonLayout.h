#pragma once

// Where a space's view puts its window-space decorations: the space's name
// centred at the top edge of the viewport, and just left of the name's text
// the zoom button with the close button outermost. Window pixels, y upwards.

// The zoom and close buttons are square icons of this edge.
constexpr int ViewButtonSize = 16;

// What the layout needs of the name's text box.
struct LabelMetrics
{
    int boxWidth = 0;
    int boxHeight = 0;
    int textWidth = 0;
    int lineHeight = 0;
};

struct ViewButtonLayout
{
    int labelX = 0;
    int labelY = 0;
    // A view alone on screen offers only the close button; a disabled zoom
    // button keeps the place it had.
    bool zoomEnabled = true;
    int zoomX = 0;
    int zoomY = 0;
    int closeX = 0;
    int closeY = 0;
};

// The label's lower-left corner for a viewport.
void LabelPosition(int x, int y, int width, int height, const LabelMetrics& label, int* labelX, int* labelY);

ViewButtonLayout LayOutViewButtons(int x, int y, int width, int height, const LabelMetrics& label,
                                   int visibleViewCount, bool viewVisible);

// The dark band drawn behind the buttons while the pointer is near them.
struct ButtonBackdrop
{
    int left = 0;
    int bottom = 0;
    int width = 0;
    int height = 0;
};

ButtonBackdrop ButtonBackdropFor(int closeX, int closeY, int closeHeight, int zoomWidth, bool zoomEnabled);
