#pragma once

#include <vector>

// A decoded 2-D image: rows from the top down, each pixel four bytes in the
// order blue, green, red, alpha.
struct ImageBuffer
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;

    // Sets the size; the pixels are undefined until written when their
    // count changes. Throws std::invalid_argument for a negative size.
    void Resize(int newWidth, int newHeight);
};
