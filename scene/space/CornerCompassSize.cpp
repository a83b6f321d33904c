/*
 * Scales the cell width by 0.33 and clamps it: a width of 600 gives 180, and 200 gives 90.
 */
#include "scene/space/CornerCompassSize.h"

#include <algorithm>

float CornerCompassSize(int cellWidth)
{
    float size = 0.33f * static_cast<float>(cellWidth);
    return std::max(std::min(size, 180.0f), 90.0f);
}
