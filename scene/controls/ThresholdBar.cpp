/*
 * Holds the pure arithmetic of a threshold bar: where it sits in the window, how values map to
 * pixel columns and back, which part lies under a point, and how one drag step updates a (lower,
 * upper) window. A control builds one with Place, sets minimum and maximum, and then calls the
 * rest. Nothing here draws or keeps drag state.
 */
#include "scene/controls/ThresholdBar.h"

#include "core/FloatLimits.h"
#include "scene/common/GeneralNumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

ThresholdBar ThresholdBar::Place(int displayWidth, int lineHeight, int offsetX, int offsetY)
{
    ThresholdBar bar;
    // The bar ends 10 pixels from the right edge and starts 13 above the labels. With width 800,
    // line height 14 and no offset, it covers columns 535 to 790 and rows 27 to 42.
    bar.right = displayWidth + offsetX - 10;
    bar.left = bar.right - Length;
    bar.bottom = lineHeight + offsetY + 13;
    bar.top = bar.bottom + Height;
    return bar;
}

int ThresholdBar::HandlePosition(float value) const
{
    const float width = maximum - minimum;
    const float fraction = width == 0 ? 0.0f : ClampFloat((value - minimum) / width, 0.0f, 1.0f);
    return left + static_cast<int>(Length * fraction + 0.5f);
}

float ThresholdBar::ValueAt(int position) const
{
    if (position <= left)
        return minimum;
    if (position >= right)
        return maximum;
    return minimum + (maximum - minimum) * static_cast<float>(position - left) / Length;
}

bool ThresholdBar::Contains(int x, int y) const
{
    return left <= x && x <= right && bottom - 10 <= y && y <= top;
}

void ThresholdBar::HandlePositions(float lower, float upper, int* xLow, int* xHigh) const
{
    *xLow = HandlePosition(std::max(lower, minimum));
    *xHigh = HandlePosition(upper == -1 ? maximum : upper);
}

ThresholdBar::Part ThresholdBar::PartAt(int x, int y, int xLow, int xHigh, int* grabOffset) const
{
    if (y < bottom - 10 || y > top)
        return None;
    if (std::abs(x - xHigh) <= GrabDistance)
        return UpperHandle;
    if (std::abs(x - xLow) <= GrabDistance)
        return LowerHandle;
    if (xLow + GrabDistance <= x && x <= xHigh - GrabDistance) {
        if (grabOffset)
            *grabOffset = x - xLow;
        return Window;
    }
    return None;
}

bool ThresholdBar::Drag(Part part, int x, int grabOffset, bool symmetric, float* lower, float* upper) const
{
    if (part == None || (part == Window && symmetric) || maximum == minimum)
        return false;
    x = std::clamp(x, left, right);
    int xLow = 0;
    int xHigh = 0;
    HandlePositions(*lower, *upper, &xLow, &xHigh);
    switch (part) {
    case UpperHandle:
        // The upper handle stays at least one column right of the lower one, and the lower one at
        // least one column left of the upper, so the window never collapses to a single column.
        xHigh = x > xLow ? x : xLow + 1;
        break;
    case LowerHandle:
        xLow = std::min(x, xHigh - 1);
        break;
    default: {
        const int width = xHigh - xLow;
        // Moving the window keeps its width and keeps the grab point under the pointer, held
        // inside the bar.
        xLow = std::clamp(x - grabOffset, left, std::max(left, right - width));
        xHigh = xLow + width;
        break;
    }
    }
    *lower = ValueAt(xLow);
    *upper = ValueAt(xHigh);
    // In symmetric mode the other bound mirrors about the range's centre: in a range of 0 to 255,
    // an upper of 200 gives a lower of 55.
    if (symmetric && part == UpperHandle)
        *lower = minimum + maximum - *upper;
    else if (symmetric && part == LowerHandle)
        *upper = minimum + maximum - *lower;
    return true;
}

void ThresholdBar::MakeSymmetric(float* lower, float* upper) const
{
    const float centre = (minimum + maximum) / 2;
    // In a range of 0 to 10, a lower of 2 turns an upper of 5 into 8. When neither bound lies on
    // its side of the centre, the window becomes 0, 0.
    if (centre > *lower) {
        *upper = 2 * centre - *lower;
    } else if (centre < *upper) {
        *lower = 2 * centre - *upper;
    } else {
        *lower = 0;
        *upper = 0;
    }
}

std::string ThresholdBar::LowerLabel(float lower) const
{
    lower = std::max(lower, minimum);
    // Values strictly inside the range are rounded to whole numbers; the exact minimum is shown as
    // it is.
    return FormatGeneral(lower == minimum ? minimum : std::round(lower), 3);
}

std::string ThresholdBar::UpperLabel(float upper) const
{
    if (upper == -1)
        upper = maximum;
    return FormatGeneral(upper == maximum ? maximum : std::round(upper), 3);
}
