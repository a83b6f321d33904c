#include "FuzzSupport.h"

#include "core/ImageBuffer.h"
#include "core/JpegCodec.h"
#include "scene/tiles/TilePixels.h"
#include "scene/tiles/TiledImageLayout.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

// What the section-image panel makes of an image server's answers: the sizes
// of a properties document (tile size, width, height) with a probed point,
// then a tile's JPEG decoded and placed into the 256 x 256 panel wherever the
// layout puts the tiles. Input: five little-endian int32 (tile size, width,
// height, centre x, centre y), then the JPEG.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t header = 5 * sizeof(std::int32_t);
    if (size < header || size - header > INT_MAX)
        return 0;
    std::int32_t values[5];
    std::memcpy(values, data, header);
    RunRejectingBadInput([&] {
        TiledImageRequest request;
        request.tileSize = values[0];
        request.imageWidth = values[1];
        request.imageHeight = values[2];
        request.centreX = values[3];
        request.centreY = values[4];
        request.panelWidth = 256;
        request.panelHeight = 256;
        const TiledImageLayout layout = ComputeTiledImageLayout(request);
        ImageBuffer tile;
        if (!DecodeJpeg(data + header, static_cast<int>(size - header), &tile))
            return;
        std::vector<std::uint8_t> panel(256 * 256 * 4);
        // Enough tiles to reach every edge case; a panel of one-pixel tiles
        // would otherwise copy the same image 66,049 times.
        int placed = 0;
        for (int row = layout.firstRow; row <= layout.lastRow && placed < 64; ++row)
            for (int column = layout.firstColumn; column <= layout.lastColumn && placed < 64; ++column, ++placed) {
                const TilePlacement placement = PlaceTile(layout, request.tileSize, column, row);
                CopyTilePixels(tile, placement.sourceOrigin, panel.data(), 256, 256, placement.destination);
            }
    });
    return 0;
}
