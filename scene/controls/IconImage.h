#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// An icon as the pixels of a texture: BGRA, rows from the top, colour
// premultiplied by alpha.
struct IconImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgra;
};

// The icon composited as a button draws it. With invert the icon is drawn
// whole on white and inverted, so that its black pixels become opaque white
// and everything else transparent: a glyph. Without, the icon keeps its
// colours and its mask gives the alpha. False when there is no such icon.
bool RenderIconImage(int iconId, bool invert, IconImage* image);

// The lighter hover look of a grey or white icon, in place: every opaque
// pixel gains 50 on each colour byte, or turns white when its blue byte is
// already 205 or more.
void BrightenIconPixels(std::uint8_t* bgra, std::size_t pixelCount);
