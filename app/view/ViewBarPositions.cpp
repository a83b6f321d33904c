/*
 * Converts between model values and slider positions: zoom truncated into the slider's range,
 * image alpha as whole percents.
 */
#include "app/view/ViewBarPositions.h"

#include "core/FloatLimits.h"

#include <algorithm>

int ZoomSliderPosition(float zoom)
{
    return TruncateToInt(ClampFloat(zoom, kZoomSliderMinimum, kZoomSliderMaximum));
}

int OpacitySliderPosition(float alpha)
{
    constexpr float kTolerance = 0.0001f;
    const float percent = ClampFloat(alpha * 100.0f, 0.0f, kOpacitySliderMaximum);
    // The small tolerance lifts values just under a whole percent; min keeps the result at 100 or
    // below.
    return std::min(TruncateToInt(percent + kTolerance), kOpacitySliderMaximum);
}

float ImageAlphaAt(int sliderPosition)
{
    return static_cast<float>(sliderPosition) / 100.0f;
}
