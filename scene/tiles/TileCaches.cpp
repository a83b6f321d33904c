/*
 * Holds the two process-wide caches in file-scope owning pointers; the getters return null before
 * CreateTileCaches and after DestroyTileCaches.
 */
#include "scene/tiles/TileCaches.h"

#include <memory>

namespace {

std::unique_ptr<MemoryTileCache> imageCache;
std::unique_ptr<MemoryTileCache> overlayCache;

}

void CreateTileCaches()
{
    imageCache = std::make_unique<MemoryTileCache>();
    overlayCache = std::make_unique<MemoryTileCache>();
}

void DestroyTileCaches()
{
    // The caches are destroyed in the reverse order of their creation.
    overlayCache.reset();
    imageCache.reset();
}

MemoryTileCache* ImageTileCache()
{
    return imageCache.get();
}

MemoryTileCache* OverlayTileCache()
{
    return overlayCache.get();
}
