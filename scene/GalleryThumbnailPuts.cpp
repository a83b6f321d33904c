/*
 * Counts puts in one file-wide counter: after a reset, ten calls return false and the eleventh
 * returns true and starts the count over.
 */
#include "scene/GalleryThumbnailPuts.h"

namespace {

int putCount = 0;

}

bool CountGalleryThumbnailPut()
{
    if (putCount == 10) {
        putCount = 0;
        return true;
    }
    ++putCount;
    return false;
}

void ResetGalleryThumbnailPuts()
{
    putCount = 0;
}
