#pragma once

#include <cstdint>

struct BrainStructure;

// One sampled point of a data set in one atlas space. Positions are in view
// volume voxels of that space.
struct Expressor
{
    // 1, 2, 3 ... in creation order; a space's table is sorted by it.
    int id = 0;
    float x = 0;
    float y = 0;
    float z = 0;
    // Below 0 means no intensity; -16000 marks the injection site of a
    // projection data set.
    float intensity = 0;
    // Expression density times 1000.
    float density = 0;
    // The section image of the data set's own series that shows the point,
    // and the point's pixel in that section's full image; 0 when none.
    std::uint16_t section = 0;
    std::uint16_t imageX = 0;
    std::uint16_t imageY = 0;
    // Null until the data set looks the point up in the annotation.
    const BrainStructure* structure = nullptr;
};
