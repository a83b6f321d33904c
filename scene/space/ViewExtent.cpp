/*
 * Turns the atlas's physical size and voxel spacing into a whole-unit view extent for the
 * viewport, then derives the orthographic box from that extent. WholeUnits clamps every computed
 * side into 1..2^24.
 */
#include "scene/space/ViewExtent.h"

#include <algorithm>
#include <cmath>

namespace {

// Whole units toward zero, kept in 1..2^24 so that a bad spacing or an empty
// viewport can neither overflow the conversion nor give a side of zero.
int WholeUnits(float value)
{
    constexpr float largest = 16777216.0f;
    // The negated test also sends NaN, as well as values below one, to 1.
    if (!(value >= 1.0f))
        return 1;
    return static_cast<int>(std::trunc(std::min(value, largest)));
}

}

ViewExtent ComputeViewExtent(const float* maxPhysicalSize, const float* spacing, int width, int height)
{
    bool hasArea = width > 0 && height > 0;
    ViewExtent extent;
    // The larger physical side decides which axis comes from the atlas; e.g. 1000 by 500 at
    // spacing 10 gives 100 across, and a 400 by 200 viewport then gives 50 down.
    if (maxPhysicalSize[0] >= maxPhysicalSize[1])
    {
        extent.horizontal = WholeUnits(maxPhysicalSize[0] / spacing[0]);
        float aspect = hasArea ? static_cast<float>(height) / static_cast<float>(width) : 1.0f;
        extent.vertical = WholeUnits(aspect * static_cast<float>(extent.horizontal));
    }
    else
    {
        extent.vertical = WholeUnits(maxPhysicalSize[1] / spacing[1]);
        float aspect = hasArea ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
        extent.horizontal = WholeUnits(aspect * static_cast<float>(extent.vertical));
    }
    return extent;
}

OrthographicBox OrthographicBoxFor(const ViewExtent& extent)
{
    OrthographicBox box;
    box.halfWidth = std::max(extent.horizontal / 2, 1);
    box.halfHeight = std::max(extent.vertical / 2, 1);
    // The depth is ten times the half width; e.g. a horizontal extent of 100 gives a half width of
    // 50 and a depth of 500.
    box.depth = static_cast<float>(box.halfWidth) * 10.0f;
    return box;
}
