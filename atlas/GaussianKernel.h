#pragma once

#include <cstdint>
#include <vector>

// An integer approximation of a Gaussian: the weighted sum of a voxel's
// neighbours, shifted right instead of divided.
struct GaussianKernel
{
    std::vector<std::int32_t> taps;
    int tapCount;
    int shift;
};

// The kernel whose width matches a subsampling step of 1, 2, 4, 8 or 16.
// Throws std::runtime_error "Unsupported scale." for any other scale.
const GaussianKernel& GetGaussianKernel(int scale);
