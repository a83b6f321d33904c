/*
 * Builds a square bitmap of IconSize pixels from an icon's palette-indexed rows, one pixel per
 * cell, with full or no alpha.
 */
#include "app/widgets/PixelArtBitmap.h"

#include "scene/controls/IconPixelArt.h"

#include <wx/image.h>

wxBitmap BitmapFromPixelArt(const IconPixelArt& art)
{
    wxImage image(IconSize, IconSize);
    // The image needs an alpha channel before SetAlpha can write into it.
    image.InitAlpha();
    for (int y = 0; y < IconSize; ++y) {
        for (int x = 0; x < IconSize; ++x) {
            std::uint8_t rgb[3] = {0, 0, 0};
            // Each pixel's colour starts black; the palette's answer chooses between opaque and
            // transparent.
            const bool opaque = IconPaletteColour(art.rows[y][x], rgb);
            image.SetRGB(x, y, rgb[0], rgb[1], rgb[2]);
            image.SetAlpha(x, y, opaque ? wxIMAGE_ALPHA_OPAQUE : wxIMAGE_ALPHA_TRANSPARENT);
        }
    }
    return wxBitmap(image);
}
