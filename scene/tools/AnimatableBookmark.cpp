/*
 * Reads a bookmark's settings mask, and its section plane positions, for any part that can change
 * gradually.
 */
#include "scene/tools/AnimatableBookmark.h"

#include "data/Bookmark.h"

bool IsAnimatableBookmark(const Bookmark& bookmark)
{
    constexpr int blendedParts =
        kBookmarkViewAngle | kBookmarkZoom | kBookmarkClippingPlanes | kBookmarkThresholds | kBookmarkSeed;
    if (bookmark.settingsMask & blendedParts)
        return true;
    // Axis 1's position is not consulted.
    return (bookmark.settingsMask & kBookmarkSections)
           && (bookmark.mprPlanePositions[0] >= 0 || bookmark.mprPlanePositions[2] >= 0);
}
