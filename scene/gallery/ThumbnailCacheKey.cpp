/*
 * Builds a data set's cache key, using its own id first and its gene id second. CountPut returns
 * true on every eleventh call and then starts counting again.
 */
#include "scene/gallery/ThumbnailCacheKey.h"

#include "data/GeneExpression.h"

std::optional<ThumbnailCacheKey> ThumbnailCacheKeyOf(const GeneExpression& dataSet)
{
    if (dataSet.id != 0)
        return ThumbnailCacheKey{dataSet.id, 0};
    if (dataSet.geneId != 0)
        return ThumbnailCacheKey{dataSet.geneId, 1};
    return std::nullopt;
}

bool CachePutCounter::CountPut()
{
    if (count == 10) {
        count = 0;
        return true;
    }
    ++count;
    return false;
}
