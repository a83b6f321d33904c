#include "app/glwindow/GDIGLTextBox.h"

#include "core/TextHelpers.h"

#include <boost/format.hpp>

#include <cstddef>
#include <cstdint>

namespace {

// Eight points in whole pixels at the screen's resolution, rounded as the
// Windows font mapper rounds them; "Arial" resolves through fontconfig to a
// face of Arial's metrics.
std::string SmallFontDescription(int dotsPerInch)
{
    return (boost::format("Arial %1%px") % ((8 * dotsPerInch + 36) / 72)).str();
}

}

GDIGLTextBox::GDIGLTextBox(int width, int lines, bool smallFont, int alignment, const TextBoxFonts& fonts)
    : raster(width, lines, smallFont ? SmallFontDescription(fonts.dotsPerInch) : fonts.guiFont, fonts.dotsPerInch,
             alignment)
{
    if (raster.GetLineHeight() > 0)
        texture.Create(raster.GetWidth(), raster.GetHeight(), GL_BGRA, GL_LINEAR);
}

void GDIGLTextBox::SetText(const std::string& newText)
{
    // Text that is not valid UTF-8 cannot be laid out: it shows as none.
    text = Utf8ToWide(newText).empty() ? std::string() : newText;
    raster.Render(text);
    textWidth = raster.GetTextWidth();
    textHeight = raster.GetTextHeight();
    CopyToTexture();
}

void GDIGLTextBox::CopyToTexture()
{
    if (texture.pixels.empty())
        return;
    const int width = raster.GetWidth();
    std::uint8_t* target = texture.pixels.data();
    for (int y = 0; y < raster.GetHeight(); ++y) {
        const std::uint8_t* source = raster.GetRow(y);
        for (int x = 0; x < width; ++x, source += 4, target += 4) {
            target[0] = source[0];
            target[1] = source[1];
            target[2] = source[2];
            target[3] = source[1];
        }
    }
    texture.SetModified();
}

void GDIGLTextBox::Draw(int x, int y)
{
    if (text.empty())
        return;
    const int height = raster.GetHeight();
    if (background) {
        glColor4f(0.1f, 0.1f, 0.1f, 0.75f);
        glRecti(x - 6, y + height - textHeight - 4, x + textWidth + 12, y + height + 4);
    }
    texture.Draw(x, y);
}
