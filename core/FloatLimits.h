#pragma once

#include <climits>
#include <cmath>

// Floats that may come from files or bookmarks reach integer conversions and
// range checks; a value that is not a number or lies beyond the int range
// must neither be undefined behaviour nor slip through a clamp.

// Truncated toward zero and saturated to the int range; not-a-number is 0.
inline int TruncateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(value);
}

// Clamped to [lower, upper]; not-a-number becomes lower.
inline float ClampFloat(float value, float lower, float upper)
{
    if (!(value >= lower))
        return lower;
    return value > upper ? upper : value;
}
