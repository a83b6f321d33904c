#include "scene/controls/IconImage.h"

#include "scene/controls/IconPixelArt.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr std::uint8_t white = 255;

}

bool RenderIconImage(int iconId, bool invert, IconImage* image)
{
    const IconPixelArt* art = FindIconPixelArt(iconId);
    if (!art)
        return false;
    std::vector<std::uint8_t> bgra(IconSize * IconSize * 4);
    for (int y = 0; y < IconSize; ++y) {
        if (std::strlen(art->rows[y]) != IconSize)
            return false;
        for (int x = 0; x < IconSize; ++x) {
            const char code = art->rows[y][x];
            const bool transparent = code == '.';
            // Under the mask an icon's own image is black.
            std::uint8_t rgb[3] = {0, 0, 0};
            if (!transparent && !IconPaletteColour(code, rgb))
                return false;
            std::uint8_t* pixel = &bgra[(y * IconSize + x) * 4];
            if (invert) {
                // The whole icon on white: the mask lets the white through.
                const std::uint8_t onWhite[3] = {transparent ? white : rgb[2], transparent ? white : rgb[1], transparent ? white : rgb[0]};
                for (int c = 0; c < 3; ++c)
                    pixel[c] = static_cast<std::uint8_t>(white - onWhite[c]);
                pixel[3] = onWhite[0] == 0 ? 255 : 0;
            } else {
                // The image part alone, its alpha from the mask drawn on
                // white (white where the icon is transparent).
                pixel[0] = rgb[2];
                pixel[1] = rgb[1];
                pixel[2] = rgb[0];
                const std::uint8_t maskOnWhite = transparent ? white : 0;
                pixel[3] = maskOnWhite != 0 ? 0 : 255;
            }
        }
    }
    image->width = IconSize;
    image->height = IconSize;
    image->bgra = std::move(bgra);
    return true;
}

void BrightenIconPixels(std::uint8_t* bgra, std::size_t pixelCount)
{
    for (std::size_t i = 0; i < pixelCount; ++i) {
        std::uint8_t* pixel = bgra + i * 4;
        if (pixel[3] == 0)
            continue;
        if (pixel[0] < 205) {
            // Saturates, so that a colour pixel with a bright green or red
            // cannot wrap round to dark.
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<std::uint8_t>(std::min(pixel[c] + 50, 255));
        } else {
            std::fill(pixel, pixel + 3, white);
        }
    }
}
