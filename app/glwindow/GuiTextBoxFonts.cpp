#include "app/glwindow/GuiTextBoxFonts.h"

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/settings.h>

TextBoxFonts TextBoxFontsOf(const wxFont& guiFont, int dotsPerInch)
{
    TextBoxFonts fonts;
    // On GTK a font's native description is Pango's own string for it.
    fonts.guiFont = guiFont.GetNativeFontInfoDesc().utf8_string();
    fonts.dotsPerInch = dotsPerInch > 0 ? dotsPerInch : 96;
    return fonts;
}

TextBoxFonts DesktopTextBoxFonts()
{
    return TextBoxFontsOf(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), wxGetDisplayPPI().y);
}
