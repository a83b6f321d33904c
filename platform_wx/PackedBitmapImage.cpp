/*
 * Converts a packed device-independent bitmap, a 40-byte header followed by an optional palette
 * and the pixel rows, into a wxImage. ReadLayout checks the header and that the block holds the
 * palette and every row; PixelColour decodes one pixel of a stored row for its depth;
 * ImageFromPackedBitmap walks the rows bottom-up to fill the image's RGB buffer top-down.
 */
#include "platform_wx/PackedBitmapImage.h"

#include <cstdint>

namespace {

constexpr std::size_t kHeaderSize = 40;

// Little-endian: the bytes 01 00 00 00 read as 1.
std::uint32_t UInt32At(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
        | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

struct BitmapLayout
{
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bitsPerPixel = 0;
    std::uint32_t colours = 0;
    // Bytes per stored row, padded to a multiple of 4.
    std::int64_t rowBytes = 0;
};

bool ReadLayout(const unsigned char* block, std::size_t size, BitmapLayout& layout)
{
    // The first field must equal the 40-byte header size and the compression field at offset 16
    // must be 0, uncompressed.
    if (size < kHeaderSize || UInt32At(block) != kHeaderSize || UInt32At(block + 16) != 0)
        return false;
    layout.width = static_cast<std::int32_t>(UInt32At(block + 4));
    // Read as signed, so a negative height is refused below along with zero.
    layout.height = static_cast<std::int32_t>(UInt32At(block + 8));
    layout.bitsPerPixel = block[14] | block[15] << 8;
    layout.colours = UInt32At(block + 32);
    if (layout.width <= 0 || layout.height <= 0)
        return false;
    switch (layout.bitsPerPixel) {
    case 1:
    case 4:
    case 8:
        // A palette count of 0, or more than the depth can index, means the full 2, 16 or 256
        // entries.
        if (layout.colours == 0 || layout.colours > (1u << layout.bitsPerPixel))
            layout.colours = 1u << layout.bitsPerPixel;
        break;
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    // Width 3 at 24 bits: (72 + 31) / 32 * 4 = 12 bytes, 9 of pixels and 3 of padding.
    layout.rowBytes = (layout.width * layout.bitsPerPixel + 31) / 32 * 4;
    // In 64 bits so that rowBytes times height cannot overflow; each palette entry takes 4 bytes.
    std::int64_t needed = static_cast<std::int64_t>(kHeaderSize) + 4 * static_cast<std::int64_t>(layout.colours)
        + layout.rowBytes * layout.height;
    return needed <= static_cast<std::int64_t>(size);
}

// Red, green and blue of pixel x of a stored row.
void PixelColour(const BitmapLayout& layout, const unsigned char* palette, const unsigned char* row, std::int64_t x,
                 unsigned char* rgb)
{
    const unsigned char* bgr = nullptr;
    unsigned char expanded[3];
    switch (layout.bitsPerPixel) {
    case 1:
    case 4:
    case 8: {
        std::int64_t bit = x * layout.bitsPerPixel;
        unsigned mask = (1u << layout.bitsPerPixel) - 1;
        // Pixels are packed from the high bits down: at 4 bits, x = 3 starts at bit 12, in byte 1,
        // shifted right by 8 - 4 - 4 = 0, the low nibble.
        unsigned index = (row[bit / 8] >> (8 - layout.bitsPerPixel - bit % 8)) & mask;
        if (index >= layout.colours)
            index = 0;
        bgr = palette + 4 * index;
        break;
    }
    case 16: {
        unsigned value = row[2 * x] | row[2 * x + 1] << 8;
        for (int channel = 0; channel < 3; ++channel) {
            unsigned five = (value >> (5 * channel)) & 0x1f;
            // From the low bits the channels are blue, green, red, matching bgr; the shifts
            // stretch 0 to 31 onto 0 to 255, so 31 becomes 248 | 7 = 255.
            expanded[channel] = static_cast<unsigned char>(five << 3 | five >> 2);
        }
        bgr = expanded;
        break;
    }
    default:
        // 24 and 32 bits store blue, green, red first; the fourth byte of a 32-bit pixel is
        // skipped.
        bgr = row + x * (layout.bitsPerPixel / 8);
        break;
    }
    rgb[0] = bgr[2];
    rgb[1] = bgr[1];
    rgb[2] = bgr[0];
}

}

wxImage ImageFromPackedBitmap(const unsigned char* block, std::size_t size)
{
    BitmapLayout layout;
    if (!block || !ReadLayout(block, size, layout))
        return wxImage();
    const unsigned char* palette = block + kHeaderSize;
    const unsigned char* pixels = palette + 4 * layout.colours;
    // false leaves the buffer unfilled, as the loop below writes every pixel.
    wxImage image(static_cast<int>(layout.width), static_cast<int>(layout.height), false);
    unsigned char* out = image.GetData();
    for (std::int64_t y = 0; y < layout.height; ++y) {
        // Stored rows run from the bottom up; image rows from the top down.
        const unsigned char* row = pixels + (layout.height - 1 - y) * layout.rowBytes;
        for (std::int64_t x = 0; x < layout.width; ++x, out += 3)
            PixelColour(layout, palette, row, x, out);
    }
    return image;
}
