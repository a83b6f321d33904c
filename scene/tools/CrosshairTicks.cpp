#include "scene/tools/CrosshairTicks.h"

#include <cmath>

namespace {

// More ticks than this along one line would merge into a solid band that
// shows no scale; a space with a huge spacing on one axis asks for millions.
constexpr double MaximumTicks = 1000;

}

std::vector<float> CrosshairTicks(const float viewSpacing[3], int axis, float origin, unsigned extent)
{
    std::vector<float> ticks;
    float unit = viewSpacing[0] < 1000 ? 1000.0f : 10000.0f;
    float step = unit / viewSpacing[axis];
    if (!(step > 0) || !std::isfinite(step))
        return ticks;
    const float first = std::trunc(origin - std::floor(origin / step) * step);
    const double count = std::ceil((static_cast<double>(extent) - first) / step);
    if (!(count <= MaximumTicks))
        return ticks;
    for (int i = 0;; ++i) {
        const float t = first + static_cast<float>(i) * step;
        if (!(t < static_cast<float>(extent)))
            break;
        ticks.push_back(t);
    }
    return ticks;
}
