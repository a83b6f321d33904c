#pragma once

#include <cstdint>

struct ImageBuffer;

// Copies the rectangle `destination` (x0, y0, x1, y1) of a 4-byte-pixel
// buffer of width x height from `source`, starting at `sourceOrigin` there.
// Whatever lies outside either image is left out, so a decoded tile of an
// unexpected size never reads or writes past its buffers.
void CopyTilePixels(const ImageBuffer& source, const int sourceOrigin[2], std::uint8_t* target, int width,
                    int height, const int destination[4]);
