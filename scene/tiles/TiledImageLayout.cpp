/*
 * Turns image, tile and panel sizes, a centre and two resolutions into the pyramid level to fetch,
 * the panel's window in that level, the tiles that cover the window and the window's area in the
 * overview level. PlaceTile then clips one tile against the stored window and level size, so it
 * needs a layout from ComputeTiledImageLayout.
 */
#include "scene/tiles/TiledImageLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

// A centre this far out shows nothing anyway; clamping it keeps every sum
// below in range.
constexpr int kFarthestCentre = 1 << 30;

// Rounds up for non-negative values such as level sizes: 375 over 256 gives 1 plus 1 for the
// remainder, 2.
int CeilDivide(int value, int divisor)
{
    return value / divisor + (value % divisor != 0 ? 1 : 0);
}

int ClampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

}

TiledImageLayout ComputeTiledImageLayout(const TiledImageRequest& request)
{
    const int T = request.tileSize;
    const int W = request.imageWidth;
    const int H = request.imageHeight;
    if (T <= 0 || W <= 0 || H <= 0)
        throw std::runtime_error("The section image has no size.");
    const double b = request.micronsPerPixel > 0 ? request.micronsPerPixel : 1.0;
    const double c = request.targetMicronsPerPixel > 0 ? request.targetMicronsPerPixel : 8.0;

    TiledImageLayout layout;
    // An image narrower than a tile has log2(0) levels below the top; it
    // has one level, or two when its larger side exceeds a tile.
    const int across = W / T;
    const int down = H / T;
    // W = 3000, H = 2000, T = 256 give across 11, down 7 and n = floor(log2 11) = 3; 3000 >> 3 =
    // 375 still exceeds a tile, so there are 5 levels.
    const int n = std::max(across, down) < 1
        ? 0
        : static_cast<int>(std::max(across > 0 ? std::log2(across) : 0.0, down > 0 ? std::log2(down) : 0.0));
    layout.levelCount = n + 1;
    if ((std::max(W, H) >> n) > T)
        layout.levelCount = n + 2;
    const int L = layout.levelCount;

    // Clamped to the top level, so a target finer than the image never makes
    // a reduction factor below 1, and to 2^30 as the largest factor.
    const int coarsest = std::max(0, L - 31);
    // b = 0.5, c = 8, L = 5: log2 16 = 4, so zoom is 1, factor 8 and the level shows 4 µm per
    // pixel.
    layout.zoom = std::clamp(L - static_cast<int>(std::ceil(std::log2(c / b))), coarsest, L - 1);
    // One level coarser than the rule above: b = 1 gives ceil(log2 60.8) = 6 and an overview
    // factor of 64 when L is at least 7.
    layout.overviewZoom =
        std::clamp(L - static_cast<int>(std::ceil(std::log2(kOverviewMicronsPerPixel / b))) - 1, coarsest, L - 1);
    layout.factor = 1 << (L - layout.zoom - 1);
    layout.overviewFactor = 1 << (L - layout.overviewZoom - 1);
    const int F = layout.factor;
    const int Fo = layout.overviewFactor;
    layout.levelWidth = W / F;
    layout.levelHeight = H / F;
    layout.tilesAcross = CeilDivide(layout.levelWidth, T);
    layout.tilesDown = CeilDivide(layout.levelHeight, T);
    layout.micronsPerPixel = static_cast<float>(F * b);
    layout.overviewMicronsPerPixel = static_cast<float>(Fo * b);

    const std::int64_t PW = request.panelWidth;
    const std::int64_t PH = request.panelHeight;
    const int centreX = std::clamp(request.centreX, -kFarthestCentre, kFarthestCentre);
    const int centreY = std::clamp(request.centreY, -kFarthestCentre, kFarthestCentre);
    int* window = layout.window;
    // Centre 1000 at factor 8 with a 400-pixel panel gives x from -75 to 325, so the window may
    // start before the level or run past it.
    window[0] = ClampToInt(centreX / F - PW / 2);
    window[1] = ClampToInt(centreY / F - PH / 2);
    window[2] = ClampToInt(std::int64_t{window[0]} + PW);
    window[3] = ClampToInt(std::int64_t{window[1]} + PH);

    int* overview = layout.overviewRect;
    // Centre 5000, panel 400, F 8, Fo 64, left 0: (5000 - 1600) / 64 truncates to 53, and x runs
    // to 50 + 53 = 103.
    const std::int64_t ox0 = static_cast<std::int64_t>((centreX - PW * 0.5 * F) / Fo) - request.left / Fo;
    const std::int64_t oy0 = static_cast<std::int64_t>((centreY - PH * 0.5 * F) / Fo) - request.top / Fo;
    overview[0] = ClampToInt(ox0);
    overview[1] = ClampToInt(oy0);
    overview[2] = ClampToInt(PW * F / Fo + ox0);
    overview[3] = ClampToInt(PH * F / Fo + oy0);

    layout.firstColumn = std::max(0, window[0] / T);
    layout.firstRow = std::max(0, window[1] / T);
    // A window lying wholly past the level leaves the first index above the last, so TileCount is
    // 0.
    layout.lastColumn = std::min(window[2] / T, layout.tilesAcross - 1);
    layout.lastRow = std::min(window[3] / T, layout.tilesDown - 1);
    return layout;
}

TilePlacement PlaceTile(const TiledImageLayout& layout, int tileSize, int column, int row)
{
    const int* window = layout.window;
    const std::int64_t tileX0 = std::int64_t{tileSize} * column;
    const std::int64_t tileY0 = std::int64_t{tileSize} * row;
    const int x0 = static_cast<int>(std::max<std::int64_t>(tileX0, window[0]));
    const int y0 = static_cast<int>(std::max<std::int64_t>(tileY0, window[1]));
    const int x1 = static_cast<int>(std::min<std::int64_t>({tileX0 + tileSize, layout.levelWidth, window[2]}));
    const int y1 = static_cast<int>(std::min<std::int64_t>({tileY0 + tileSize, layout.levelHeight, window[3]}));
    TilePlacement placement;
    // With the window above and a level 375 wide, tile 1 (256 to 512) keeps 256 to 325: origin 0,
    // panel x from 331 to 400.
    placement.sourceOrigin[0] = static_cast<int>(x0 - tileX0);
    placement.sourceOrigin[1] = static_cast<int>(y0 - tileY0);
    placement.destination[0] = x0 - window[0];
    placement.destination[1] = y0 - window[1];
    // max turns a tile wholly outside the window into an empty rectangle rather than an inverted
    // one.
    placement.destination[2] = std::max(x0, x1) - window[0];
    placement.destination[3] = std::max(y0, y1) - window[1];
    return placement;
}
