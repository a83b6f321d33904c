/*
 * Draws the bar and runs its mouse gestures in window coordinates with y upwards, converting each
 * event's downward y through WindowY. Place must run first: it sets the renderer and the bar's
 * rectangle, makes both buttons and loads the icons whose width sizes the cells. Draw and
 * MouseDown each refresh which atlas modes the model offers. A press records either pressedButton
 * or pressedCell; MouseMove tracks it, and MouseUp clears it before acting.
 */
#include "scene/controls/ImageControlBar.h"

#include "data/BrainExpressionModel.h"
#include "gl/GLBeginEndScope.h"
#include "scene/common/PixelCentreShift.h"
#include "scene/common/SceneRenderer.h"
#include "scene/controls/IconTextures.h"
#include "scene/controls/ImageModeAvailability.h"

#include <GL/glew.h>

namespace {

constexpr int ButtonSize = 16;

void Grey(float level)
{
    glColor3f(level, level, level);
}

// Restores the enable bits also when a draw step throws.
struct EnableBitsScope
{
    // GL_ENABLE_BIT covers the lighting and blend switches that Draw turns off and on.
    EnableBitsScope() { glPushAttrib(GL_ENABLE_BIT); }
    ~EnableBitsScope() { glPopAttrib(); }
    EnableBitsScope(const EnableBitsScope&) = delete;
    EnableBitsScope& operator=(const EnableBitsScope&) = delete;
};

}

void ImageControlBar::Place(SceneRenderer* newRenderer, int newX, int newY, int newWidth, int newHeight)
{
    renderer = newRenderer;
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    // Centred vertically: with y 100 and height 20 the button's bottom is 100 + 10 - 8 + 1 = 103,
    // so its 16 rows span 103 to 118 inside the bar's 100 to 120.
    closeButton.Create(x + 2, static_cast<int>(height * 0.5 + y - 8 + 1), ButtonSize, ButtonSize);
    LoadCloseIconTexture(closeButton.GetImage());
    LoadCloseIconHoverTexture(closeButton.GetPressedImage());
    // The icon index is the atlas mode number: cell i shows modeIcons[i], and a click on it sets
    // mode i.
    LoadGreyBrainIconTexture(modeIcons[0].get());
    LoadColoredBrainIconTexture(modeIcons[1].get());
    LoadTexturedSquareIconTexture(modeIcons[2].get());
    // Top right: starting 18 in from the right edge leaves 2 pixels beside the 16-pixel button.
    expandButton.Create(x + width - 18, y + 2, ButtonSize, ButtonSize);
    LoadExpandIconTexture(expandButton.GetImage());
    LoadExpandIconHoverTexture(expandButton.GetPressedImage());
}

int ImageControlBar::GetCellWidth()
{
    // With 16-pixel icons a cell is 20 wide, leaving 2 pixels on each side of its icon.
    return modeIcons[0]->width + 4;
}

int ImageControlBar::GetCellsStart()
{
    // Cells start 10 pixels past the close button's width, counted from the bar's left edge: with
    // x 0 and a 16-wide button, they start at 26.
    return x + closeButton.GetWidth() + 10;
}

int ImageControlBar::CellAt(int px)
{
    // Floor division: the gap between the close button and the first cell
    // belongs to no cell.
    const int offset = px - GetCellsStart();
    if (offset < 0)
        return -1;
    // There is no upper bound. With start 26 and width 20, px 30 gives 0 and px 46 gives 1, and
    // anything past the third cell gives 3 or more, which callers compare with ModeCount.
    return offset / GetCellWidth();
}

void ImageControlBar::UpdateAvailableModes()
{
    // Cleared first, so without a renderer or a model no mode is available.
    available = {};
    if (renderer && renderer->GetModel())
        available = AvailableImageModes(*renderer->GetModel());
}

int ImageControlBar::WindowY(int eventY)
{
    // Flips the event's y: in a 600-high view, event y 0 becomes 599. Without a renderer, y passes
    // through unchanged.
    return renderer ? renderer->GetHeight() - eventY - 1 : eventY;
}

bool ImageControlBar::Contains(int px, int windowY) const
{
    // Inclusive on all four edges, so the bar covers width + 1 columns.
    return px >= x && windowY >= y && px <= x + width && windowY <= y + height;
}

bool ImageControlBar::ExpandButtonShown()
{
    return renderer && renderer->HasSectionImage();
}

void ImageControlBar::Draw()
{
    UpdateAvailableModes();
    EnableBitsScope enableBits;
    glDisable(GL_LIGHTING);
    {
        PixelCentreShift shift;
        glDisable(GL_BLEND);
        Grey(0.3f);
        glRecti(x, y, x + width, y + height);

        // -1 when there is no model; the range test below then skips the highlight.
        const int mode = renderer && renderer->GetModel() ? renderer->GetModel()->GetAtlasImageMode() : -1;
        const int cellWidth = GetCellWidth();
        if (mode >= 0 && mode < ModeCount && available[mode]) {
            Grey(0.45f);
            const int left = GetCellsStart() + mode * cellWidth;
            glRecti(left, y, left + cellWidth, y + height);
        }
        Grey(0.45f);
        // Draws the left, top and right edges only, leaving the bottom edge open. The scope ends
        // the strip at the close of the block, before the pixel-centre shift is undone.
        GLBeginEndScope outline(GL_LINE_STRIP);
        glVertex2i(x, y);
        glVertex2i(x, y + height);
        glVertex2i(x + width, y + height);
        glVertex2i(x + width, y);
    }

    // Buttons and icons blend by their alpha and are drawn outside the pixel-centre shift.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor3f(1, 1, 1);
    closeButton.Draw();
    if (ExpandButtonShown())
        expandButton.Draw();
    const int cellWidth = GetCellWidth();
    // An unavailable mode leaves its cell empty, so every other cell keeps its position.
    for (int i = 0; i < ModeCount; ++i) {
        if (available[i])
            modeIcons[i]->Draw(GetCellsStart() + 2 + i * cellWidth, y + 2);
    }

    // A translucent dark overlay, inset one pixel at the top and bottom, shows the press only
    // while the pointer stays on the pressed cell.
    if (overPressedCell && pressedCell >= 0) {
        PixelCentreShift shift;
        glColor4f(0.15f, 0.15f, 0.15f, 0.75f);
        const int left = GetCellsStart() + pressedCell * cellWidth;
        glRecti(left, y + 1, left + cellWidth, y + height - 1);
    }
}

bool ImageControlBar::MouseDown(int button, int px, int py, int, int)
{
    UpdateAvailableModes();
    const int gy = WindowY(py);
    // The buttons are tested before the mouse-button and bar checks, so any mouse button can press
    // them; the expand button cannot be pressed while it is hidden.
    for (GLTextureButton* candidate : {&closeButton, &expandButton}) {
        if (candidate == &expandButton && !ExpandButtonShown())
            continue;
        if (candidate->IsHit(px, gy)) {
            pressedButton = candidate;
            candidate->SetPressed(true);
            return true;
        }
    }
    if (button != MouseButtonLeft || !Contains(px, gy))
        return false;
    const int cell = CellAt(px);
    // A press inside the bar but outside the cells, such as in the gap or past the third cell,
    // clears any earlier cell press and is not taken.
    if (cell < 0 || cell >= ModeCount) {
        pressedCell = -1;
        overPressedCell = false;
        return false;
    }
    // A press on an unavailable cell is not taken either, and the earlier press state is left as
    // it was.
    if (!available[cell])
        return false;
    pressedCell = cell;
    overPressedCell = true;
    return true;
}

bool ImageControlBar::MouseMove(int px, int py, int, int)
{
    const int gy = WindowY(py);
    // While a button is held, its pressed look follows the pointer, and SetPressed's return value
    // reports whether that look changed.
    if (pressedButton)
        return pressedButton->SetPressed(pressedButton->IsHit(px, gy));
    // Leaving the bar or moving onto another cell removes the highlight without cancelling the
    // press; returning to the pressed cell shows it again.
    const bool over = pressedCell >= 0 && Contains(px, gy) && CellAt(px) == pressedCell;
    const bool changed = over != overPressedCell;
    overPressedCell = over;
    return changed;
}

bool ImageControlBar::MouseUp(int, int px, int py, int, int)
{
    const int gy = WindowY(py);
    GLTextureButton* released = pressedButton;
    // Cleared before acting, so the gesture is over whatever the renderer call does.
    pressedButton = nullptr;
    if (released) {
        released->SetPressed(false);
        // A release off the button only cancels the gesture. Any pressed button other than expand
        // is the close button.
        if (released->IsHit(px, gy) && renderer) {
            if (released == &expandButton)
                renderer->ViewImages();
            else
                renderer->HideSectionImage();
        }
        return true;
    }
    const int cell = pressedCell;
    pressedCell = -1;
    overPressedCell = false;
    // The mode changes only when the release lands in the same cell as the press; every release is
    // reported as handled.
    if (cell >= 0 && Contains(px, gy) && CellAt(px) == cell && renderer && renderer->GetModel())
        renderer->GetModel()->SetAtlasImageMode(cell, true);
    return true;
}
