#pragma once

#include "scene/tiles/MemoryTileCache.h"

// The process's two tile caches: one for section-image tiles and overview
// images, one for the expression overlay's tiles. The program creates them
// with its other global objects and destroys them at exit; in between they
// are never null.
void CreateTileCaches();
void DestroyTileCaches();

MemoryTileCache* ImageTileCache();
MemoryTileCache* OverlayTileCache();
