#pragma once

#include "gl/GLTextBox.h"
#include "gl/GLTexture.h"
#include "platform/TextBoxRaster.h"

#include <string>

// The text box of the program's OpenGL windows: the text is drawn white on
// black into an image once per SetText, and the image becomes a texture whose
// alpha is the green channel, so the glyphs' coverage blends them over the
// scene. The size is fixed at creation; needs the window's context current.
class GDIGLTextBox : public GLTextBox
{
public:
    // smallFont picks an 8-point "Arial" in place of the GUI font.
    GDIGLTextBox(int width, int lines, bool smallFont, int alignment, const TextBoxFonts& fonts);

    void SetText(const std::string& text) override;
    void Draw(int x, int y) override;
    void SetBackground(bool on) override { background = on; }
    int GetLineHeight() override { return raster.GetLineHeight(); }
    int GetTextWidth() override { return textWidth; }
    int GetTextHeight() override { return textHeight; }
    int GetWidth() override { return raster.GetWidth(); }
    int GetHeight() override { return raster.GetHeight(); }

    // The image as last rendered: rows from the top, GL_BGRA.
    const GLTexture& GetTexture() const { return texture; }

private:
    void CopyToTexture();

    TextBoxRaster raster;
    GLTexture texture;
    std::string text;
    int textWidth = 0;
    int textHeight = 0;
    bool background = false;
};
