#include "atlas/ApplyGaussian.h"

#include "atlas/GaussianKernel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Lines filtered side by side in a strided pass: one cache line of each
// position along them is gathered at once, and the sums over the lines
// vectorise.
const std::ptrdiff_t kBlockLines = 64;

// Taps that fall outside the line are left out, not renormalised, so the
// borders come out darker than a full-weight average. Every sum is the same
// whatever the order of its terms, so both filters below give the same bytes.

// A line whose voxels are contiguous, summed tap by tap over the line.
template <class Sum>
void FilterContiguousLine(const unsigned char* in, unsigned char* out, std::ptrdiff_t length,
                          const GaussianKernel& kernel, Sum* sums)
{
    std::ptrdiff_t half = kernel.tapCount / 2;
    std::fill(sums, sums + length, Sum(0));
    for (std::ptrdiff_t k = 0; k < kernel.tapCount; ++k) {
        auto weight = static_cast<std::uint16_t>(kernel.taps[k]);
        std::ptrdiff_t offset = k - half;
        std::ptrdiff_t first = std::max<std::ptrdiff_t>(0, -offset);
        std::ptrdiff_t end = std::min(length, length - offset);
        for (std::ptrdiff_t j = first; j < end; ++j)
            sums[j] = static_cast<Sum>(sums[j] + static_cast<std::uint16_t>(weight * in[j + offset]));
    }
    for (std::ptrdiff_t j = 0; j < length; ++j)
        out[j] = static_cast<unsigned char>(sums[j] >> kernel.shift);
}

// Scratch memory of one worker, allocated once for all its lines. Sums are
// 16-bit where no sum of the kernel can exceed 65535, which doubles the
// voxels summed per vector instruction; each product of a tap (at most 51)
// and a voxel fits in 16 bits, so it is formed in 16-bit lanes either way.
template <class Sum>
struct Scratch
{
    Scratch(std::ptrdiff_t lineLength)
        : line(static_cast<std::size_t>(lineLength)),
          block(static_cast<std::size_t>(lineLength * kBlockLines)),
          sums(static_cast<std::size_t>(std::max(lineLength, kBlockLines)))
    {
    }

    std::vector<unsigned char> line;
    std::vector<unsigned char> block;
    std::vector<Sum> sums;
};

// `width` neighbouring lines that share a stride: gathered into rows of the
// scratch block (row j holds position j of every line), filtered row by row
// and written to the destination lines.
template <class Sum>
void FilterLineBlock(const unsigned char* in, unsigned char* out, std::ptrdiff_t width, std::ptrdiff_t length,
                     std::ptrdiff_t stride, std::ptrdiff_t lineStride, const GaussianKernel& kernel,
                     Scratch<Sum>& scratch)
{
    unsigned char* rows = scratch.block.data();
    for (std::ptrdiff_t j = 0; j < length; ++j) {
        const unsigned char* position = in + j * stride;
        unsigned char* row = rows + j * kBlockLines;
        if (lineStride == 1) {
            std::memcpy(row, position, static_cast<std::size_t>(width));
        } else {
            for (std::ptrdiff_t b = 0; b < width; ++b)
                row[b] = position[b * lineStride];
        }
    }
    std::ptrdiff_t half = kernel.tapCount / 2;
    Sum* sums = scratch.sums.data();
    for (std::ptrdiff_t j = 0; j < length; ++j) {
        std::fill(sums, sums + kBlockLines, Sum(0));
        std::ptrdiff_t firstTap = std::max<std::ptrdiff_t>(0, half - j);
        std::ptrdiff_t endTap = std::min<std::ptrdiff_t>(kernel.tapCount, length - j + half);
        for (std::ptrdiff_t k = firstTap; k < endTap; ++k) {
            auto weight = static_cast<std::uint16_t>(kernel.taps[k]);
            const unsigned char* row = rows + (j + k - half) * kBlockLines;
            for (std::ptrdiff_t b = 0; b < kBlockLines; ++b)
                sums[b] = static_cast<Sum>(sums[b] + static_cast<std::uint16_t>(weight * row[b]));
        }
        unsigned char* position = out + j * stride;
        for (std::ptrdiff_t b = 0; b < width; ++b)
            position[b * lineStride] = static_cast<unsigned char>(sums[b] >> kernel.shift);
    }
}

// One slab of a pass; `in` and `out` may be the same buffer, since a line
// is gathered whole before any of its voxels is written.
template <class Sum>
void FilterSlab(const unsigned char* in, unsigned char* out, std::ptrdiff_t lineLength, std::ptrdiff_t lineCount,
                std::ptrdiff_t stride, std::ptrdiff_t lineStride, const GaussianKernel& kernel, Scratch<Sum>& scratch)
{
    if (stride == 1) {
        for (std::ptrdiff_t l = 0; l < lineCount; ++l) {
            const unsigned char* line = in + l * lineStride;
            if (in == out) {
                std::memcpy(scratch.line.data(), line, static_cast<std::size_t>(lineLength));
                line = scratch.line.data();
            }
            FilterContiguousLine(line, out + l * lineStride, lineLength, kernel, scratch.sums.data());
        }
        return;
    }
    for (std::ptrdiff_t l = 0; l < lineCount; l += kBlockLines) {
        std::ptrdiff_t width = std::min(kBlockLines, lineCount - l);
        FilterLineBlock(in + l * lineStride, out + l * lineStride, width, lineLength, stride, lineStride, kernel,
                        scratch);
    }
}

template <class Sum>
void FilterSlabs(const unsigned char* in, unsigned char* out, const GaussianPass& pass, const GaussianKernel& kernel)
{
    Scratch<Sum> scratch(pass.lineLength);
    for (std::ptrdiff_t s = pass.firstSlab; s < pass.endSlab; ++s) {
        std::ptrdiff_t base = s * pass.slabStride;
        FilterSlab(in + base, out + base, pass.lineLength, pass.lineCount, pass.stride, pass.lineStride, kernel,
                   scratch);
    }
}

void FilterSlabs(const unsigned char* in, unsigned char* out, const GaussianPass& pass)
{
    const GaussianKernel& kernel = GetGaussianKernel(pass.scale);
    std::int64_t weight = 0;
    for (std::int32_t tap : kernel.taps)
        weight += tap;
    if (weight * 255 <= 65535)
        FilterSlabs<std::uint16_t>(in, out, pass, kernel);
    else
        FilterSlabs<std::uint32_t>(in, out, pass, kernel);
}

}

void ApplyGaussian::operator()() const
{
    FilterSlabs(source, destination, *this);
}

void ApplyGaussianInPlace::operator()() const
{
    FilterSlabs(data, data, *this);
}
