#pragma once

#include "data/MemoryGeneExpressionCache.h"

// The process's two expression byte caches, alive until exit: one for the
// expression thumbnails of the gene relation graph, one for the cells of the
// gene thumbnail gallery.
MemoryGeneExpressionCache& GraphThumbnailExpressionCache();
MemoryGeneExpressionCache& GalleryThumbnailExpressionCache();

// Empties both, so that a test starts without another's entries.
void ResetExpressionCaches();
