#include "atlas/ApplyGaussian.h"

#include "atlas/GaussianKernel.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Taps that fall outside the line are left out, not renormalised, so the
// borders come out darker than a full-weight average.
void FilterLine(const unsigned char* in, std::ptrdiff_t inStride, unsigned char* out, std::ptrdiff_t outStride,
                std::ptrdiff_t length, const GaussianKernel& kernel)
{
    const std::int32_t* taps = kernel.taps.data();
    std::ptrdiff_t tapCount = kernel.tapCount;
    std::ptrdiff_t half = tapCount / 2;
    for (std::ptrdiff_t j = 0; j < length; ++j) {
        std::ptrdiff_t firstTap = std::max<std::ptrdiff_t>(0, half - j);
        std::ptrdiff_t endTap = std::min(tapCount, length - j + half);
        std::uint32_t sum = 0;
        for (std::ptrdiff_t k = firstTap; k < endTap; ++k)
            sum += static_cast<std::uint32_t>(taps[k]) * in[(j + k - half) * inStride];
        out[j * outStride] = static_cast<unsigned char>(sum >> kernel.shift);
    }
}

}

void ApplyGaussian::operator()() const
{
    const GaussianKernel& kernel = GetGaussianKernel(scale);
    for (std::ptrdiff_t s = firstSlab; s < endSlab; ++s) {
        for (std::ptrdiff_t l = 0; l < lineCount; ++l) {
            std::ptrdiff_t base = s * slabStride + l * lineStride;
            FilterLine(source + base, stride, destination + base, stride, lineLength, kernel);
        }
    }
}

void ApplyGaussianInPlace::operator()() const
{
    const GaussianKernel& kernel = GetGaussianKernel(scale);
    std::vector<unsigned char> scratch(static_cast<std::size_t>(lineLength));
    for (std::ptrdiff_t s = firstSlab; s < endSlab; ++s) {
        for (std::ptrdiff_t l = 0; l < lineCount; ++l) {
            unsigned char* line = data + s * slabStride + l * lineStride;
            for (std::ptrdiff_t j = 0; j < lineLength; ++j)
                scratch[j] = line[j * stride];
            FilterLine(scratch.data(), 1, line, stride, lineLength, kernel);
        }
    }
}
