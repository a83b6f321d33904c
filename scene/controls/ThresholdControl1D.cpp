/*
 * Draws and drives a one-dimensional threshold control: a colour bar with two handles over a value
 * range, near the renderer's lower right corner. The geometry and the drag arithmetic come from a
 * ThresholdBar that is rebuilt from the renderer's width, the label height and the offset on every
 * call, so a resize needs no update. The threshold is read through GetThreshold and written
 * through SetThreshold. OverlayDragControl drives the press, drag and release through PartUnder,
 * CursorOf and DragTo. The bar texture is rebuilt lazily when the colour map changes.
 */
#include "scene/controls/ThresholdControl1D.h"

#include "atlas/Colormap.h"
#include "core/ToolCursor.h"
#include "gl/GLDisplay.h"
#include "scene/common/OutlineRectangle.h"
#include "scene/common/PixelCentreShift.h"
#include "scene/common/SceneRenderer.h"

#include <GL/glew.h>

ThresholdControl1D::ThresholdControl1D(SceneRenderer* renderer, const float range[2], Colormap* colourMap)
    : OverlayDragControl(renderer), colourMap(colourMap)
{
    // A range of 0 to 0 leaves minimum and maximum at their initial values.
    if (range[0] != 0 || range[1] != 0) {
        minimum = range[0];
        maximum = range[1];
    }
    lowLabel = renderer->GetDisplay()->CreateTextBox(50, 1, true, 0);
    highLabel = renderer->GetDisplay()->CreateTextBox(50, 1, true, 2);
}

int ThresholdControl1D::GetWidth()
{
    return ThresholdBar::Length;
}

int ThresholdControl1D::GetHeight()
{
    return lowLabel->GetLineHeight() + ThresholdBar::Height;
}

void ThresholdControl1D::SetOffset(int dx, int dy)
{
    offsetX = dx;
    offsetY = dy;
}

void ThresholdControl1D::SetRange(float newMinimum, float newMaximum)
{
    minimum = newMinimum;
    maximum = newMaximum;
}

void ThresholdControl1D::SetColormap(Colormap* newColourMap)
{
    if (newColourMap == colourMap)
        return;
    colourMap = newColourMap;
    // Only marks the texture stale; Draw rebuilds it before it next draws the bar.
    barTextureStale = true;
}

void ThresholdControl1D::SetSymmetric(bool on)
{
    symmetric = on;
    // Turning symmetric mode off keeps the window as it is.
    if (!on)
        return;
    float window[2];
    GetThreshold(window);
    float lower = window[0];
    float upper = window[1];
    GetBar().MakeSymmetric(&lower, &upper);
    // Writes back only when mirroring changed a bound.
    if (lower != window[0] || upper != window[1])
        SetThreshold(lower, upper, true);
}

ThresholdBar ThresholdControl1D::GetBar()
{
    ThresholdBar bar = ThresholdBar::Place(GetRenderer()->GetWidth(), lowLabel->GetLineHeight(), offsetX, offsetY);
    bar.minimum = minimum;
    bar.maximum = maximum;
    return bar;
}

void ThresholdControl1D::BuildBarTexture()
{
    // A 256 by 1 ramp: grey where there is no valid colour map, else the map's entries. Bytes are
    // stored as blue, green, red, alpha to match GL_BGRA.
    barTexture->Create(256, 1, GL_BGRA, GL_LINEAR);
    const bool mapped = colourMap && colourMap->IsValid();
    for (int i = 0; i < 256; ++i) {
        unsigned char rgb[3] = {static_cast<unsigned char>(i), static_cast<unsigned char>(i), static_cast<unsigned char>(i)};
        if (mapped)
            colourMap->GetEntry(i, rgb);
        std::uint8_t* pixel = &barTexture->pixels[static_cast<std::size_t>(i) * 4];
        pixel[0] = rgb[2];
        pixel[1] = rgb[1];
        pixel[2] = rgb[0];
        pixel[3] = 255;
    }
    barTexture->SetModified();
    barTextureStale = false;
}

void ThresholdControl1D::Draw()
{
    // Also built on the first draw, while the texture still has no width.
    if (barTextureStale || barTexture->width == 0)
        BuildBarTexture();
    const ThresholdBar bar = GetBar();
    float window[2];
    GetThreshold(window);
    int xLow = 0;
    int xHigh = 0;
    HandlePositions(bar, &xLow, &xHigh);

    // Unshifted, as every texture here: the line art alone is shifted onto
    // pixel centres. The full ramp spans the window; outside it the end
    // colours.
    barTexture->DrawRegion(0, 1, 1, 0, bar.left, bar.bottom, xLow, bar.top);
    barTexture->DrawRegion(1, 1, 256, 0, xLow, bar.bottom, xHigh, bar.top);
    barTexture->DrawRegion(255, 1, 256, 0, xHigh, bar.bottom, bar.right, bar.top);

    // The labels sit 5 pixels below the bar, each centred on its handle's column.
    const int labelY = bar.bottom - lowLabel->GetLineHeight() - 5;
    lowLabel->SetText(bar.LowerLabel(window[0]));
    highLabel->SetText(bar.UpperLabel(window[1]));
    lowLabel->Draw(xLow - lowLabel->GetTextWidth() / 2, labelY);
    // Right-aligned in its box, so that its text is centred under the handle.
    highLabel->Draw(xHigh + highLabel->GetTextWidth() / 2 - 50, labelY);

    // The shift lasts until Draw returns, so it covers only the outline and the handles.
    PixelCentreShift shift;
    glColor3f(0.5f, 0.5f, 0.5f);
    OutlineRectangle(bar.left, bar.bottom, bar.right, bar.top);
    for (int handle : {xLow, xHigh}) {
        glColor3f(1, 1, 1);
        // Each handle is a white box 3 pixels wide reaching 3 pixels past the bar, outlined in
        // black.
        glRecti(handle - 2, bar.bottom - 3, handle + 1, bar.top + 3);
        glColor3f(0, 0, 0);
        OutlineRectangle(handle - 2, bar.bottom - 3, handle + 1, bar.top + 3);
    }
}

bool ThresholdControl1D::Contains(int x, int windowY)
{
    return GetBar().Contains(x, windowY);
}

void ThresholdControl1D::HandlePositions(const ThresholdBar& bar, int* xLow, int* xHigh)
{
    float window[2];
    GetThreshold(window);
    bar.HandlePositions(window[0], window[1], xLow, xHigh);
}

int ThresholdControl1D::PartUnder(int x, int windowY, bool keepGrab)
{
    const ThresholdBar bar = GetBar();
    int xLow = 0;
    int xHigh = 0;
    HandlePositions(bar, &xLow, &xHigh);
    // Only a press stores the grab offset; hovering passes null, so the offset of a drag in
    // progress is kept.
    return bar.PartAt(x, windowY, xLow, xHigh, keepGrab ? &grabOffset : nullptr);
}

int ThresholdControl1D::CursorOf(int part)
{
    switch (part) {
    case ThresholdBar::UpperHandle:
    case ThresholdBar::LowerHandle:
        return WestEastCursor;
    case ThresholdBar::Window:
        return SizeAllCursor;
    default:
        return ArrowCursor;
    }
}

void ThresholdControl1D::DragTo(int part, int x, int)
{
    float window[2];
    GetThreshold(window);
    float lower = window[0];
    float upper = window[1];
    // The threshold is read again on every step, so each step starts from the window last written;
    // the y coordinate is ignored.
    if (GetBar().Drag(static_cast<ThresholdBar::Part>(part), x, grabOffset, symmetric, &lower, &upper))
        SetThreshold(lower, upper, true);
}
