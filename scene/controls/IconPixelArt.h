#pragma once

#include <cstdint>
#include <span>

constexpr int IconSize = 16;

// The pixels of one icon of the GL-drawn buttons as it is kept in the
// program: one palette letter a pixel, '.' where the icon is transparent.
struct IconPixelArt
{
    int id;
    // One-colour icons are black shapes, drawn by their users as white
    // glyphs; the others keep their colours.
    bool oneColour;
    const char* rows[IconSize];
};

// Null for an id the program has no icon for.
const IconPixelArt* FindIconPixelArt(int iconId);
std::span<const IconPixelArt> AllIconPixelArt();

// False for a letter outside the palette.
bool IconPaletteColour(char code, std::uint8_t rgb[3]);
