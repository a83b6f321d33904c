#include "scene/CrosshairTicks.h"

#include <cmath>

// Returns tick positions below extent, one step apart and aligned to origin, where the step is
// 1000 or 10000 units over the axis spacing. Spacing 25 and origin 130 give 10, 50, 90 and so on,
// and a zero, negative or non-finite step gives none.
std::vector<float> CrosshairTicks(const float viewSpacing[3], int axis, float origin, unsigned extent)
{
    std::vector<float> ticks;
    float unit = viewSpacing[0] < 1000 ? 1000.0f : 10000.0f;
    float step = unit / viewSpacing[axis];
    if (!(step > 0) || !std::isfinite(step))
        return ticks;
    for (float t = std::trunc(origin - std::floor(origin / step) * step); t < static_cast<float>(extent); t += step)
        ticks.push_back(t);
    return ticks;
}
