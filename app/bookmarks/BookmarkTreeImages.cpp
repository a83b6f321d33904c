/*
 * Builds the bookmarks tree's image list from two pixel-art icons, adding them in the order that
 * the tree's image indices name.
 */
#include "app/bookmarks/BookmarkTreeImages.h"

#include "app/bookmarks/BookmarksTreeFile.h"
#include "app/widgets/PixelArtBitmap.h"
#include "scene/controls/IconPixelArt.h"

#include <wx/imaglist.h>

namespace {

// Palette letters as in the GL button icons; '.' is transparent.
const IconPixelArt kGroupArt = {148, false, {
    "................",
    "................",
    ".ddddd..........",
    "dYYYYYd.........",
    "dYYYYYYddddddd..",
    "dYYYYYYYYYYYYYd.",
    "dddddddddddddYd.",
    "dYYYYYYYYYYYdYd.",
    "dYYYYYYYYYYYdYd.",
    "dYYYYYYYYYYYdYd.",
    "dYYYYYYYYYYYdYd.",
    "dYYYYYYYYYYYdYd.",
    "dYYYYYYYYYYYdd..",
    "ddddddddddddd...",
    "................",
    "................",
}};

const IconPixelArt kBookmarkArt = {147, false, {
    "................",
    "...dddddddddd...",
    "...dRRRRRRRRd...",
    "...dRWRRRRRRd...",
    "...dRWRRRRRRd...",
    "...dRRRRRRRRd...",
    "...dRRRRRRRRd...",
    "...dRRRRRRRRd...",
    "...dRRRRRRRRd...",
    "...dRRRRRRRRd...",
    "...dRRRRRRRRd...",
    "...dRRRddRRRd...",
    "...dRRd..dRRd...",
    "...dRd....dRd...",
    "...dd......dd...",
    "................",
}};

}

wxImageList* MakeBookmarkImageList()
{
    // The images are masked and IconSize pixels square, with room for two; the caller takes
    // ownership of the list.
    auto* images = new wxImageList(IconSize, IconSize, true, 2);
    images->Add(BitmapFromPixelArt(kGroupArt));
    images->Add(BitmapFromPixelArt(kBookmarkArt));
    // Stops the build when the tree's image indices no longer match the order of the Add calls
    // above.
    static_assert(kBookmarkGroupImage == 0 && kBookmarkImage == 1);
    return images;
}
