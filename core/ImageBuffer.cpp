/*
 * Sizes an ImageBuffer's pixel storage at four bytes per pixel.
 */
#include "core/ImageBuffer.h"

#include <cstddef>
#include <stdexcept>

void ImageBuffer::Resize(int newWidth, int newHeight)
{
    // Checked before any field changes, so a throw leaves the buffer as it was.
    if (newWidth < 0 || newHeight < 0)
        throw std::invalid_argument("Image size must not be negative.");
    width = newWidth;
    height = newHeight;
    std::size_t bytes = static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight) * 4;
    // Example: 3 by 2 needs 24 bytes, and resizing to 2 by 3 keeps the same vector with its old
    // bytes.
    if (pixels.size() != bytes)
        pixels.resize(bytes);
}
