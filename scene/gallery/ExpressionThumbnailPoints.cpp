/*
 * Pure helpers with no GL state: a point's fade by density, a group's visibility test, and the
 * pixel height and modelview placement of a volume drawn at a given width.
 */
#include "scene/gallery/ExpressionThumbnailPoints.h"

#include "atlas/BrainStructure.h"
#include "core/FloatLimits.h"
#include "data/ExpressorGroup.h"

#include <algorithm>

std::optional<float> ThumbnailPointAlpha(float density)
{
    // Written as a negation so that NaN, which fails every comparison, is also left out.
    if (!(density >= 0.1f))
        return std::nullopt;
    const float a = density > 0.3f ? 1.0f : (density - 0.1f) / 0.3f;
    // Alpha reaches 1 once a is 1/8.5, near density 0.135; at density 0.11 it is 0.01 / 0.3 × 8.5
    // ≈ 0.28.
    return std::min(1.0f, a * 8.5f);
}

bool IsThumbnailGroupShown(const ExpressorGroup& group)
{
    return !group.expressors.empty() && group.structure && group.structure->annotationId != 0;
}

int ThumbnailHeightForWidth(float width, const unsigned dimensions[3])
{
    if (dimensions[0] == 0)
        return 0;
    // A width of 200 over a 100 by 80 volume gives 200 / 100 × 80 + 0.5 = 160.5, truncated to 160.
    return TruncateToInt(width / static_cast<float>(dimensions[0]) * static_cast<float>(dimensions[1]) + 0.5f);
}

ThumbnailPlacement PlaceThumbnail(int x, int y, float width, const unsigned dimensions[3])
{
    const float dx = static_cast<float>(dimensions[0]);
    const float dy = static_cast<float>(dimensions[1]);
    ThumbnailPlacement placement;
    // A volume with no width scales to 0, so the shifts reduce to (x, y).
    placement.scale = dimensions[0] == 0 ? 0.0f : width / dx;
    placement.shiftX = static_cast<float>(x - TruncateToInt(dx * placement.scale * 0.5f + 0.5f));
    placement.shiftY = static_cast<float>(TruncateToInt(dy * placement.scale * 0.5f + 0.5f) + y);
    return placement;
}
