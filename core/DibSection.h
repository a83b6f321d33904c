#pragma once

#include "core/LargeBuffer.h"

#include <cstdint>
#include <vector>

// A device-independent bitmap: the 40-byte little-endian information header
// with its colour table (all zero; 2, 16 or 256 entries of 4 bytes for 1, 4
// or 8 bits per pixel, none above), and rows stored from the bottom up, each
// padded to whole 32-bit words. The pixels exist once the section is created.
class DibSection
{
public:
    // Throws std::runtime_error "Invalid bitmap size" unless width and height
    // are positive, bits per pixel is 1, 4, 8, 16, 24 or 32, and the whole
    // bitmap fits in an int of bytes.
    DibSection(int width, int height, int bitsPerPixel);

    // Makes the zero-filled pixels and returns them; null, changing nothing,
    // when they already exist.
    unsigned char* CreateSection();

    // Null until the section is created.
    unsigned char* GetBits() { return bits.empty() ? nullptr : bits.data(); }

    // Puts header, colour table and pixels on the clipboard as one packed
    // bitmap. Before the section is created there is nothing to copy.
    void CopyToClipboard() const;

    // The header followed by the colour table.
    const unsigned char* GetHeader() const { return header.data(); }
    int GetHeaderSize() const { return static_cast<int>(header.size()); }

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetBitsPerPixel() const { return bitsPerPixel; }
    int GetColorTableEntries() const { return colorTableEntries; }
    // Bytes of one stored row, padding included.
    int GetRowBytes() const { return rowBytes; }
    int GetImageSize() const { return rowBytes * height; }

private:
    int width;
    int height;
    int bitsPerPixel;
    int colorTableEntries;
    int rowBytes;
    std::vector<unsigned char> header;
    // A window-sized bitmap is megabytes: on huge pages it is filled without
    // a fault for every 4 KiB.
    LargeVector<unsigned char> bits;
};
