#pragma once

#include "platform/TextBoxRaster.h"

class wxFont;

// The text boxes' fonts of a window: the GUI font as its Pango font
// description, and the screen's vertical resolution.
TextBoxFonts TextBoxFontsOf(const wxFont& guiFont, int dotsPerInch);

// Those of the desktop the program runs on.
TextBoxFonts DesktopTextBoxFonts();
