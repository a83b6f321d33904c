/*
 * Maps a value linearly onto 0..255; window (0, 10) and value 5 give 5/10*255+0.5 = 128.
 */
#include "gl/ComputeColorIndex.h"

#include "core/FloatLimits.h"

#include <algorithm>

int ComputeColorIndex(const float window[2], float value)
{
    float width = window[1] - window[0];
    if (width == 0)
        width = 1;
    return std::clamp(TruncateToInt((value - window[0]) / width * 255 + 0.5f), 0, 255);
}
