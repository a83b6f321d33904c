/*
 * Turns icon ids into GL textures. LoadIconTexture renders an icon's BGRA pixels through
 * RenderIconImage and copies them into a texture. Each per-icon loader picks the id and whether
 * the icon is drawn as a colour image, as a white glyph, or as a brightened hover image.
 */
#include "scene/controls/IconTextures.h"

#include "scene/controls/IconImage.h"

#include <algorithm>

namespace {

// These values must match the ids in the icon table of IconPixelArt.cpp; an id with no entry there
// makes its loader return false.
enum IconId
{
    PreviousPageIcon = 133,
    NextPageIcon = 134,
    FirstPageIcon = 135,
    LastPageIcon = 137,
    PauseIcon = 138,
    CloseIcon = 139,
    BoxedArrowIcon = 149,
    BoxedBarIcon = 150,
    GreyBrainIcon = 157,
    ColoredBrainIcon = 158,
    TexturedSquareIcon = 159,
    ExpandIcon = 160,
    MagnifierIcon = 161,
};

bool LoadColourIcon(int iconId, GLTexture* texture)
{
    return LoadIconTexture(iconId, texture, false);
}

bool LoadGlyphIcon(int iconId, GLTexture* texture)
{
    return LoadIconTexture(iconId, texture, true);
}

// The load's result is not passed on, so the hover loaders return nothing, and the brightening
// runs on whatever the texture holds after the load.
void LoadHoverIcon(int iconId, GLTexture* texture)
{
    LoadIconTexture(iconId, texture, false);
    BrightenTexture(texture);
}

}

bool LoadIconTexture(int iconId, GLTexture* texture, bool invert)
{
    IconImage image;
    if (!RenderIconImage(iconId, invert, &image))
        return false;
    // Gives the texture the icon's 16 by 16 size, BGRA byte order and linear filtering; the copy
    // then writes width*height*4 bytes into its pixels.
    texture->Create(image.width, image.height, GL_BGRA, GL_LINEAR);
    std::copy(image.bgra.begin(), image.bgra.end(), texture->pixels.begin());
    // Marked only after every byte is in place, so the whole new image is flagged at once.
    texture->SetModified();
    return true;
}

void BrightenTexture(GLTexture* texture)
{
    // Four bytes per pixel: a 16 by 16 texture holds 1024 bytes, which is 256 pixels.
    BrightenIconPixels(texture->pixels.data(), texture->pixels.size() / 4);
    texture->SetModified();
}

bool LoadCloseIconTexture(GLTexture* texture) { return LoadColourIcon(CloseIcon, texture); }
void LoadCloseIconHoverTexture(GLTexture* texture) { LoadHoverIcon(CloseIcon, texture); }
bool LoadExpandIconTexture(GLTexture* texture) { return LoadColourIcon(ExpandIcon, texture); }
void LoadExpandIconHoverTexture(GLTexture* texture) { LoadHoverIcon(ExpandIcon, texture); }
bool LoadGreyBrainIconTexture(GLTexture* texture) { return LoadColourIcon(GreyBrainIcon, texture); }
bool LoadColoredBrainIconTexture(GLTexture* texture) { return LoadColourIcon(ColoredBrainIcon, texture); }
bool LoadTexturedSquareIconTexture(GLTexture* texture) { return LoadColourIcon(TexturedSquareIcon, texture); }
// The glyph loaders use invert, which turns the black '#' shapes into opaque white. The colour
// loaders above keep the icon's colours and take alpha from the '.' pixels.
bool LoadMagnifierIconTexture(GLTexture* texture) { return LoadGlyphIcon(MagnifierIcon, texture); }
bool LoadFirstPageIconTexture(GLTexture* texture) { return LoadGlyphIcon(FirstPageIcon, texture); }
bool LoadPreviousPageIconTexture(GLTexture* texture) { return LoadGlyphIcon(PreviousPageIcon, texture); }
bool LoadNextPageIconTexture(GLTexture* texture) { return LoadGlyphIcon(NextPageIcon, texture); }
bool LoadLastPageIconTexture(GLTexture* texture) { return LoadGlyphIcon(LastPageIcon, texture); }
bool LoadPauseIconTexture(GLTexture* texture) { return LoadGlyphIcon(PauseIcon, texture); }
bool LoadBoxedArrowIconTexture(GLTexture* texture) { return LoadGlyphIcon(BoxedArrowIcon, texture); }
bool LoadBoxedBarIconTexture(GLTexture* texture) { return LoadGlyphIcon(BoxedBarIcon, texture); }
