#pragma once

#include <array>
#include <string>

// One section image of a series: where its region lies in the full image,
// where the section lies along the cutting axis, and its 2-D alignments. A
// 2-D alignment a0..a5 maps (p, q) to (a0 p + a1 q + a4, a2 p + a3 q + a5).
// A value-initialised record is the cleared one.
struct SectionImage
{
    int number = 0;
    int id = 0;
    int width = 0;
    int height = 0;
    std::string path;
    std::string expressionPath;
    int x = 0;
    int y = 0;
    // 0 when the metadata does not give the full image's size.
    int imageWidth = 0;
    int imageHeight = 0;
    int z = 0;
    std::array<float, 6> tsv{};
    // Maps volume coordinates into image coordinates.
    std::array<float, 6> tvs{};
};
