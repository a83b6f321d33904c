#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The fonts that a window's text boxes are drawn in: the window system's GUI
// font as a Pango font description ("Family Size" in points) and the
// screen's vertical resolution, which turns points into pixels.
struct TextBoxFonts
{
    std::string guiFont;
    int dotsPerInch = 96;
};

// A fixed-size 32-bit image into which text is laid out and drawn, white on
// black with greyscale anti-aliasing: lines break at words within the image
// width (a word wider than that stays whole), and what lies below the image
// is cut off. Needs no display: fonts come from fontconfig.
class TextBoxRaster
{
public:
    // An image of width x (line height x lines) pixels, lines at least 1;
    // alignment 0 left, 1 centred, 2 right. When the image cannot be made,
    // the raster is empty: line height, width and height 0, and Render draws
    // nothing.
    TextBoxRaster(int width, int lines, const std::string& fontDescription, int dotsPerInch, int alignment);
    ~TextBoxRaster();

    TextBoxRaster(const TextBoxRaster&) = delete;
    TextBoxRaster& operator=(const TextBoxRaster&) = delete;

    // Clears the image to black and draws the UTF-8 text (up to a NUL), which
    // must be valid.
    void Render(const std::string& text);

    int GetLineHeight() const { return lineHeight; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    // The laid-out text of the last Render: its widest line and all its lines,
    // also those cut off.
    int GetTextWidth() const { return textWidth; }
    int GetTextHeight() const { return textHeight; }

    // Row y from the top: width pixels of the bytes blue, green, red and
    // alpha (always 255).
    const std::uint8_t* GetRow(int y) const;

private:
    struct Pango;
    std::unique_ptr<Pango> pango;
    int width = 0;
    int height = 0;
    int lineHeight = 0;
    int textWidth = 0;
    int textHeight = 0;
};
