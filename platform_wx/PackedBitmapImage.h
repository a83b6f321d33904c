#pragma once

#include <wx/image.h>

#include <cstddef>

// The image of a packed device-independent bitmap (uncompressed, bottom-up,
// 1, 4, 8, 16 (5-5-5), 24 or 32 bits per pixel), or an invalid image when the
// block is not one. The fourth byte of 32-bit pixels is not alpha.
wxImage ImageFromPackedBitmap(const unsigned char* block, std::size_t size);
