/*
 * Computes the window positions of a view's name label, its zoom and close buttons, and the
 * backdrop behind them, from the viewport rectangle and the label's text metrics;
 * LayOutViewButtons reuses LabelPosition so the buttons sit on the label's line.
 */
#include "scene/space/ViewButtonLayout.h"

namespace {

constexpr int LabelTopMargin = 5;
constexpr int ZoomLeftOfText = 31;
constexpr int CloseLeftOfZoom = 18;
constexpr int BackdropMargin = 4;

}

void LabelPosition(int x, int y, int width, int height, const LabelMetrics& label, int* labelX, int* labelY)
{
    *labelX = width / 2 + x - label.boxWidth / 2;
    *labelY = height + y - label.boxHeight - LabelTopMargin;
}

ViewButtonLayout LayOutViewButtons(int x, int y, int width, int height, const LabelMetrics& label,
                                   int visibleViewCount, bool viewVisible)
{
    ViewButtonLayout layout;
    LabelPosition(x, y, width, height, label, &layout.labelX, &layout.labelY);
    // The zoom button's left edge lies 31 pixels left of where the centred text starts; e.g. x 0,
    // width 400 and text 100 give 200 - 50 - 31 = 119, which puts the close button at 101.
    int buttonX = width / 2 - label.textWidth / 2 + x - ZoomLeftOfText;
    // Centres the square icon vertically on one line of the label's text.
    int buttonY = layout.labelY + (label.lineHeight - ViewButtonSize) / 2;
    layout.zoomEnabled = !(visibleViewCount <= 1 && viewVisible);
    layout.zoomX = buttonX;
    layout.zoomY = buttonY;
    layout.closeX = buttonX - CloseLeftOfZoom;
    layout.closeY = buttonY;
    return layout;
}

ButtonBackdrop ButtonBackdropFor(int closeX, int closeY, int closeHeight, int zoomWidth, bool zoomEnabled)
{
    ButtonBackdrop backdrop;
    backdrop.left = closeX - BackdropMargin;
    backdrop.bottom = closeY - BackdropMargin;
    // Counts two button widths when zoom is shown and one otherwise, each with its margin, plus 2;
    // e.g. a width of 16 with zoom gives (16 + 4) * 2 + 2 = 42.
    backdrop.width = (zoomWidth + BackdropMargin) * (zoomEnabled ? 2 : 1) + 2;
    backdrop.height = closeHeight + 2 * BackdropMargin;
    return backdrop;
}
