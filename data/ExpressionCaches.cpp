/*
 * Function-local statics give each cache one instance made on first use, and the reset clears both
 * in place.
 */
#include "data/ExpressionCaches.h"

MemoryGeneExpressionCache& GraphThumbnailExpressionCache()
{
    static MemoryGeneExpressionCache cache;
    return cache;
}

MemoryGeneExpressionCache& GalleryThumbnailExpressionCache()
{
    static MemoryGeneExpressionCache cache;
    return cache;
}

void ResetExpressionCaches()
{
    GraphThumbnailExpressionCache().Clear();
    GalleryThumbnailExpressionCache().Clear();
}
