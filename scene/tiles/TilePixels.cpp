/*
 * Clips a tile's copy rectangle against both the source image and the target buffer, then copies
 * each remaining row with one memcpy at four bytes per pixel.
 */
#include "scene/tiles/TilePixels.h"

#include "core/ImageBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

void CopyTilePixels(const ImageBuffer& source, const int sourceOrigin[2], std::uint8_t* target, int width,
                    int height, const int destination[4])
{
    // Offsets (j, i) into the rectangle that land inside both images, in
    // 64 bits so that no sum of outside values overflows.
    const std::int64_t ox = sourceOrigin[0];
    const std::int64_t oy = sourceOrigin[1];
    const std::int64_t dx = destination[0];
    const std::int64_t dy = destination[1];
    // j0 is the first offset where both source and target x are non-negative, and j1 where the
    // rectangle, the source or the target ends first; e.g. origin x -3 with destination x 0..10 in
    // a width of 8 gives j 3..8.
    const std::int64_t j0 = std::max<std::int64_t>({0, -ox, -dx});
    const std::int64_t i0 = std::max<std::int64_t>({0, -oy, -dy});
    const std::int64_t j1 = std::min<std::int64_t>({std::int64_t{destination[2]} - dx, source.width - ox, width - dx});
    const std::int64_t i1 = std::min<std::int64_t>({std::int64_t{destination[3]} - dy, source.height - oy, height - dy});
    if (j1 <= j0 || i1 <= i0)
        return;
    // The clipped span's width in bytes, the same for every row.
    const std::size_t rowBytes = static_cast<std::size_t>(j1 - j0) * 4;
    for (std::int64_t i = i0; i < i1; ++i) {
        const unsigned char* from = source.pixels.data() + ((oy + i) * source.width + ox + j0) * 4;
        std::uint8_t* to = target + ((dy + i) * width + dx + j0) * 4;
        std::memcpy(to, from, rowBytes);
    }
}
