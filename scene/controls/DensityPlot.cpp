/*
 * Maps the model's thresholds to a pixel rectangle on the density-intensity plot and back again,
 * and paints the plot's BGRA image. A control places the plot, turns the thresholds into a
 * rectangle with RectangleOf, finds the grabbed part with PartAt and moves it with Drag.
 * ThresholdsOf then turns the rectangle back into thresholds. DrawExpressorDots and
 * PaintIntensityStrip fill the same Size x Size image: the strip takes columns 0 to 3, and dots
 * start at FirstDotColumn.
 */
#include "scene/controls/DensityPlot.h"

#include "atlas/BrainStructure.h"
#include "atlas/Colormap.h"
#include "core/FloatLimits.h"
#include "data/Expressor.h"
#include "data/ExpressorGroup.h"
#include "gl/ComputeColorIndex.h"
#include "scene/common/GeneralNumberFormat.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A handle can be grabbed up to Zone pixels either side of its line.
bool Near(int a, int b)
{
    return std::abs(a - b) <= DensityPlot::Zone;
}

// Where a value lies along an axis of `length` pixels, as a whole pixel.
int AxisPixel(float fraction, int length)
{
    // The fraction is clamped to 0..1, then rounded half up. For example, 0.5 over 145 pixels
    // gives 72.5 + 0.5, which is 73.
    return TruncateToInt(length * ClampFloat(fraction, 0.0f, 1.0f) + 0.5f);
}

// Writes the RGB colour in B, G, R order with full alpha, to match the BGRA image.
void PutPixel(std::uint8_t* pixel, const std::uint8_t rgb[3])
{
    pixel[0] = rgb[2];
    pixel[1] = rgb[1];
    pixel[2] = rgb[0];
    pixel[3] = 255;
}

}

DensityPlot DensityPlot::Place(int displayWidth, int titleHeight, float minimum, float maximum)
{
    DensityPlot plot;
    // The plot is Size pixels in from the right edge, so a display 1000 wide gives left 850 and
    // right 995.
    plot.left = displayWidth - Size;
    plot.right = plot.left + DensityLength;
    plot.bottom = titleHeight + 8;
    plot.top = plot.bottom + Size;
    plot.minimum = minimum;
    plot.maximum = maximum;
    return plot;
}

int DensityPlot::DensityX(float density) const
{
    // Density is a percentage, so 50 maps to left + 73.
    return left + AxisPixel(density / 100, DensityLength);
}

int DensityPlot::IntensityY(float intensity) const
{
    const float range = maximum - minimum;
    return bottom + (range == 0 ? 0 : AxisPixel((intensity - minimum) / range, Size));
}

bool DensityPlot::Contains(int x, int y) const
{
    return left <= x && x <= right && bottom <= y && y <= top;
}

DensityPlot::Rectangle DensityPlot::RectangleOf(const Thresholds& thresholds) const
{
    Rectangle rectangle;
    // A lower of 0 or less and an upper of -1 pin to the ends of the axes, so a side with no limit
    // sits on the plot's border.
    rectangle.xLow = DensityX(thresholds.densityLower <= 0 ? 0 : thresholds.densityLower);
    rectangle.xHigh = DensityX(thresholds.densityUpper == -1 ? 100 : thresholds.densityUpper);
    rectangle.yLow = IntensityY(thresholds.intensityLower <= 0 ? minimum : thresholds.intensityLower);
    rectangle.yHigh = IntensityY(thresholds.intensityUpper == -1 ? maximum : thresholds.intensityUpper);
    return rectangle;
}

DensityPlot::Part DensityPlot::PartAt(int x, int y, const Rectangle& r, int* grabX, int* grabY) const
{
    const bool acrossRectangle = r.xLow <= x && x <= r.xHigh;
    const bool alongRectangle = r.yLow <= y && y <= r.yHigh;
    // Corners are tested before edges and edges before the inside. Where zones overlap, as on a
    // rectangle narrower than 2 * Zone, this order decides which part is hit.
    if (Near(x, r.xLow) && Near(y, r.yHigh))
        return UpperLeftCorner;
    if (Near(x, r.xHigh) && Near(y, r.yHigh))
        return UpperRightCorner;
    if (Near(x, r.xHigh) && Near(y, r.yLow))
        return LowerRightCorner;
    if (Near(x, r.xLow) && Near(y, r.yLow))
        return LowerLeftCorner;
    if (Near(y, r.yHigh) && acrossRectangle)
        return UpperEdge;
    if (Near(x, r.xHigh) && alongRectangle)
        return RightEdge;
    if (Near(y, r.yLow) && acrossRectangle)
        return LowerEdge;
    if (Near(x, r.xLow) && alongRectangle)
        return LeftEdge;
    // The grab offset is only written for Inside, because only a move needs it.
    if (acrossRectangle && alongRectangle) {
        if (grabX)
            *grabX = x - r.xLow;
        if (grabY)
            *grabY = y - r.yLow;
        return Inside;
    }
    return None;
}

DensityPlot::Rectangle DensityPlot::Drag(Part part, int x, int y, int grabX, int grabY, Rectangle r) const
{
    // Clamping the pointer first keeps every dragged side on the plot.
    x = std::clamp(x, left, right);
    y = std::clamp(y, bottom, top);
    if (part == Inside) {
        const int width = r.xHigh - r.xLow;
        const int height = r.yHigh - r.yLow;
        // A move keeps the width and height. The low corner is clamped so that the high corner
        // stays within right and top. The max keeps the clamp range valid when the rectangle is as
        // wide as the plot.
        r.xLow = std::clamp(x - grabX, left, std::max(left, right - width));
        r.yLow = std::clamp(y - grabY, bottom, std::max(bottom, top - height));
        r.xHigh = r.xLow + width;
        r.yHigh = r.yLow + height;
        return r;
    }
    // A side follows the pointer but stops one pixel short of the opposite side, so the rectangle
    // never turns inside out.
    if (part == LowerLeftCorner || part == UpperLeftCorner || part == LeftEdge)
        r.xLow = std::min(x, r.xHigh - 1);
    if (part == LowerRightCorner || part == UpperRightCorner || part == RightEdge)
        r.xHigh = std::max(x, r.xLow + 1);
    if (part == LowerRightCorner || part == LowerLeftCorner || part == LowerEdge)
        r.yLow = std::min(y, r.yHigh - 1);
    if (part == UpperRightCorner || part == UpperLeftCorner || part == UpperEdge)
        r.yHigh = std::max(y, r.yLow + 1);
    return r;
}

DensityPlot::Thresholds DensityPlot::ThresholdsOf(const Rectangle& r, const Thresholds& current) const
{
    Thresholds thresholds = current;
    const float range = maximum - minimum;
    if (range != 0) {
        // Reaching the bottom gives exactly minimum, and reaching the top gives -1 (no limit)
        // rather than maximum. For example, with minimum 0 and maximum 255, yLow at bottom + 75
        // gives 255 * 75 / 150 = 127.5.
        thresholds.intensityLower = r.yLow <= bottom ? minimum : minimum + range * static_cast<float>(r.yLow - bottom) / Size;
        thresholds.intensityUpper = r.yHigh >= top ? -1 : minimum + range * static_cast<float>(r.yHigh - bottom) / Size;
    }
    // For example, xLow at left + 29 gives 100 * 29 / 145 = 20. At or beyond right, the upper
    // becomes -1.
    thresholds.densityLower = r.xLow <= left ? 0 : 100.0f * static_cast<float>(r.xLow - left) / DensityLength;
    thresholds.densityUpper = r.xHigh >= right ? -1 : 100.0f * static_cast<float>(r.xHigh - left) / DensityLength;
    return thresholds;
}

std::string DensityPlot::LowerIntensityLabel(float lower) const
{
    // A lower below the axis minimum is shown as the minimum, truncated to a whole number.
    return std::to_string(TruncateToInt(std::max(lower, minimum)));
}

std::string DensityPlot::UpperIntensityLabel(float upper) const
{
    // An upper of -1, or one at or above maximum, is shown as ">" followed by the maximum.
    if (upper >= 0 && upper < maximum)
        return std::to_string(TruncateToInt(upper));
    return ">" + FormatGeneral(maximum);
}

std::string DensityPlot::LowerDensityLabel(float lower)
{
    // The shown value is the percentage divided by 1000. The axis end, 100, therefore appears as
    // the ">0.1" of the upper label.
    return FormatGeneral(lower <= 0 ? 0.0 : lower / 1000.0, 3);
}

std::string DensityPlot::UpperDensityLabel(float upper)
{
    if (upper >= 0 && upper < 100)
        return FormatGeneral(upper / 1000.0, 3);
    return ">" + FormatGeneral(0.1, 3);
}

int DensityPlot::DotColumn(float density)
{
    // The column is offset past the colour strip and clamped to the last column. Density 100 gives
    // 5 + 145 = 150, which is clamped to 149.
    return std::clamp(FirstDotColumn + TruncateToInt(DensityLength * density / 100 + 0.5f), FirstDotColumn, Size - 1);
}

int DensityPlot::DotRow(float intensity) const
{
    const float range = maximum - minimum;
    const int up = range == 0 ? 0 : TruncateToInt(Size * (intensity - minimum) / range + 0.5f);
    // Rows count down from the top. The minimum lands in row 149, and the maximum gives up = 150,
    // so row -1 is clamped to 0.
    return std::clamp(Size - 1 - up, 0, Size - 1);
}

float IntensityMinimum(const Colormap* colourMap)
{
    if (!colourMap || !colourMap->IsValid())
        return 0;
    // For example, a first non-black index of 37 gives 35.
    return static_cast<float>(colourMap->GetFirstNonBlackIndex() / 5 * 5);
}

void DrawExpressorDots(const std::vector<ExpressorGroup>& groups, const DensityPlot& plot,
                       const std::function<double()>& draw, std::uint8_t* pixels)
{
    for (const ExpressorGroup& group : groups) {
        if (group.expressors.empty())
            continue;
        // A group with no structure, or one with annotation id 0, is drawn in this grey.
        std::uint8_t colour[3] = {160, 160, 160};
        if (group.structure && group.structure->annotationId != 0) {
            colour[0] = group.structure->red;
            colour[1] = group.structure->green;
            colour[2] = group.structure->blue;
        }
        for (const Expressor* expressor : group.expressors) {
            const int column = DensityPlot::DotColumn(expressor->density);
            const int row = plot.DotRow(expressor->intensity);
            // Four bytes per pixel, with rows Size pixels long.
            std::uint8_t* pixel = pixels + (static_cast<std::size_t>(row) * DensityPlot::Size + column) * 4;
            // A dot is opaque, so alpha tells a taken pixel even for a
            // colour without blue.
            if (pixel[3] == 0 || draw() >= 0.5)
                PutPixel(pixel, colour);
        }
    }
}

void PaintIntensityStrip(const DensityPlot& plot, const float window[2], const Colormap& colourMap,
                         std::uint8_t* pixels)
{
    // Without a valid map the strip columns are left as they are.
    if (!colourMap.IsValid())
        return;
    const float step = (plot.maximum - plot.minimum) / DensityPlot::Size;
    for (int row = 0; row < DensityPlot::Size; ++row) {
        // Row 0 gets the highest intensity. With minimum 0 and maximum 255, the step is 1.7, so
        // row 0 gets 149 * 1.7 = 253.3 and row 149 gets 0.
        const float intensity = plot.minimum + step * static_cast<float>(DensityPlot::Size - 1 - row);
        std::uint8_t rgb[3];
        colourMap.GetEntry(ComputeColorIndex(window, intensity), rgb);
        // Only columns 0 to 3 are painted; dots begin at column 5.
        for (int column = 0; column < 4; ++column)
            PutPixel(pixels + (static_cast<std::size_t>(row) * DensityPlot::Size + column) * 4, rgb);
    }
}
