#include "atlas/GaussianKernel.h"

#include <stdexcept>

namespace {

// The taps of scale 16 add up to 511, not 512: a flat region comes out one
// grey level darker (255 becomes 254). Cached subsampled volumes were made
// with these taps, so they stay as they are.
const GaussianKernel kScale1{{1, 2, 1}, 3, 2};
const GaussianKernel kScale2{{1, 4, 6, 4, 1}, 5, 4};
const GaussianKernel kScale4{{1, 3, 8, 16, 23, 26, 23, 16, 8, 3, 1}, 11, 7};
const GaussianKernel kScale8{{1, 2, 5, 8, 14, 21, 27, 32, 36, 32, 27, 21, 14, 8, 5, 2, 1}, 17, 8};
const GaussianKernel kScale16{
    {1, 1, 2, 4, 7, 11, 17, 23, 31, 39, 45, 49, 51, 49, 45, 39, 31, 23, 17, 11, 7, 4, 2, 1, 1}, 25, 9};

}

const GaussianKernel& GetGaussianKernel(int scale)
{
    switch (scale) {
    case 1:
        return kScale1;
    case 2:
        return kScale2;
    case 4:
        return kScale4;
    case 8:
        return kScale8;
    case 16:
        return kScale16;
    default:
        throw std::runtime_error("Unsupported scale.");
    }
}
