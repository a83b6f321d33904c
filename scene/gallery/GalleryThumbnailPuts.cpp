#include "scene/gallery/GalleryThumbnailPuts.h"

#include "scene/gallery/ThumbnailCacheKey.h"

namespace {

// The gallery's cache is paced apart from the graph thumbnails' cache.
CachePutCounter& GalleryPutCounter()
{
    static CachePutCounter counter;
    return counter;
}

}

bool CountGalleryThumbnailPut()
{
    return GalleryPutCounter().CountPut();
}

void ResetGalleryThumbnailPuts()
{
    GalleryPutCounter().Reset();
}
