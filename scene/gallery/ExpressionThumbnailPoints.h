#pragma once

#include <optional>

struct ExpressorGroup;

// Which points an expression thumbnail shows and how it places its cloud.
// Densities are the points' own values, as the data set holds them.

// Points below a density of 0.1 (or without one) are left out; the others
// fade in over a short range above it, so that faint expression stays faint.
std::optional<float> ThumbnailPointAlpha(float density);

// Only groups that have points and lie in an annotated structure get a list;
// the rest keep their index all the same.
bool IsThumbnailGroupShown(const ExpressorGroup& group);

// truncate(width / dx * dy + 0.5); 0 without a width of the volume.
int ThumbnailHeightForWidth(float width, const unsigned dimensions[3]);

// The modelview steps that centre a volume of those voxel dimensions on
// (x, y), `width` pixels wide, before it is flipped and turned: translate by
// (shiftX, shiftY, 0), then scale by (scale, -scale, -scale).
struct ThumbnailPlacement
{
    float shiftX = 0;
    float shiftY = 0;
    float scale = 0;
};
ThumbnailPlacement PlaceThumbnail(int x, int y, float width, const unsigned dimensions[3]);
