/*
 * Builds the bitmap information header at construction, after checking that the whole bitmap fits
 * in an int. The pixels stay empty until CreateSection allocates them. CopyToClipboard joins a
 * copy of the header and colour table with the pixels and gives that block to the platform
 * clipboard.
 */
#include "core/DibSection.h"

#include "platform/Clipboard.h"

#include <climits>
#include <stdexcept>

namespace {

constexpr int kInfoHeaderSize = 40;

// Any other depth throws here, in the initializer list, before the constructor body checks sizes.
int ColorTableEntriesFor(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    case 16:
    case 24:
    case 32:
        return 0;
    default:
        throw std::runtime_error("Invalid bitmap size");
    }
}

// Little-endian: 0x1234 is written as 0x34, then 0x12.
void PutUInt16(unsigned char* at, unsigned value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

void PutUInt32(unsigned char* at, std::uint32_t value)
{
    PutUInt16(at, value & 0xffff);
    PutUInt16(at + 2, value >> 16);
}

}

DibSection::DibSection(int width, int height, int bitsPerPixel)
    : width(width), height(height), bitsPerPixel(bitsPerPixel), colorTableEntries(ColorTableEntriesFor(bitsPerPixel))
{
    if (width <= 0 || height <= 0)
        throw std::runtime_error("Invalid bitmap size");
    // Rows are padded to whole 32-bit words. A width of 10 at 24 bits is 240 bits, which is 8
    // words or 32 bytes.
    std::int64_t words = (static_cast<std::int64_t>(width) * bitsPerPixel + 31) / 32;
    std::int64_t headerSize = kInfoHeaderSize + 4 * colorTableEntries;
    // The clipboard takes header and pixels as one block, so the whole must
    // stay within an int.
    if (4 * words > INT_MAX || (INT_MAX - headerSize) / (4 * words) < height)
        throw std::runtime_error("Invalid bitmap size");
    rowBytes = static_cast<int>(4 * words);

    header.assign(static_cast<std::size_t>(headerSize), 0);
    unsigned char* info = header.data();
    PutUInt32(info, kInfoHeaderSize);
    PutUInt32(info + 4, static_cast<std::uint32_t>(width));
    PutUInt32(info + 8, static_cast<std::uint32_t>(height));
    // The plane count, which is 1 for every bitmap built here.
    PutUInt16(info + 12, 1);
    PutUInt16(info + 14, static_cast<unsigned>(bitsPerPixel));
    // Compression (none), image size and both resolutions stay 0.
    PutUInt32(info + 32, static_cast<std::uint32_t>(colorTableEntries));
    PutUInt32(info + 36, static_cast<std::uint32_t>(colorTableEntries));
}

unsigned char* DibSection::CreateSection()
{
    // A second call returns null and leaves the existing pixels untouched.
    if (!bits.empty())
        return nullptr;
    // Fresh large-buffer memory is zero already.
    bits.resize(static_cast<std::size_t>(GetImageSize()));
    return bits.data();
}

void DibSection::CopyToClipboard() const
{
    if (bits.empty())
        return;
    // The pixels are copied into the block, so the section keeps them and can be copied again.
    std::vector<unsigned char> block;
    block.reserve(header.size() + bits.size());
    block.insert(block.end(), header.begin(), header.end());
    block.insert(block.end(), bits.begin(), bits.end());
    GetClipboard().PutBitmap(std::move(block));
}
