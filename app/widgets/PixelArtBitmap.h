#pragma once

#include <wx/bitmap.h>

struct IconPixelArt;

// The icon as a bitmap with transparency.
wxBitmap BitmapFromPixelArt(const IconPixelArt& art);
