#include "atlas/ApplyGaussian.h"

#include <algorithm>

// The bodies below are inlined into one function per build, so that the
// compiler vectorises the same source once for each instruction set.
#define GAUSSIAN_INLINE inline __attribute__((always_inline))

namespace {

// Sums are kept for this many voxels at a time, so they stay in the first
// level cache however long the rows are.
constexpr std::ptrdiff_t kChunk = 512;

// Phases are filled a block of voxels at a time, so that the input of a
// block stays in the first level cache while each phase takes its share.
constexpr std::ptrdiff_t kPhaseBlock = 256;

template <std::ptrdiff_t Step>
GAUSSIAN_INLINE void SplitPhasesBy(const unsigned char* __restrict in, std::ptrdiff_t phaseLength,
                                   unsigned char* __restrict phases)
{
    for (std::ptrdiff_t start = 0; start < phaseLength; start += kPhaseBlock) {
        std::ptrdiff_t end = std::min(phaseLength, start + kPhaseBlock);
        for (std::ptrdiff_t r = 0; r < Step; ++r) {
            unsigned char* __restrict phase = phases + r * phaseLength;
            for (std::ptrdiff_t n = start; n < end; ++n)
                phase[n] = in[n * Step + r];
        }
    }
}

GAUSSIAN_INLINE void SplitPhasesBody(const unsigned char* __restrict in, std::ptrdiff_t step,
                                     std::ptrdiff_t phaseLength, unsigned char* __restrict phases)
{
    switch (step) {
    case 2:
        SplitPhasesBy<2>(in, phaseLength, phases);
        return;
    case 4:
        SplitPhasesBy<4>(in, phaseLength, phases);
        return;
    case 8:
        SplitPhasesBy<8>(in, phaseLength, phases);
        return;
    case 16:
        SplitPhasesBy<16>(in, phaseLength, phases);
        return;
    default:
        for (std::ptrdiff_t r = 0; r < step; ++r) {
            for (std::ptrdiff_t n = 0; n < phaseLength; ++n)
                phases[r * phaseLength + n] = in[n * step + r];
        }
    }
}

// Each product of a weight and a voxel is formed in the width of the sums;
// 16-bit sums, where they cannot overflow, fill twice the lanes of a vector.
template <class Sum>
GAUSSIAN_INLINE void SumRowsIn(const unsigned char* const* rows, const std::uint16_t* weights, int rowCount,
                               int shift, std::ptrdiff_t length, unsigned char* __restrict out)
{
    Sum sums[kChunk];
    for (std::ptrdiff_t start = 0; start < length; start += kChunk) {
        std::ptrdiff_t count = std::min(kChunk, length - start);
        const unsigned char* __restrict first = rows[0] + start;
        Sum firstWeight = weights[0];
        for (std::ptrdiff_t x = 0; x < count; ++x)
            sums[x] = static_cast<Sum>(firstWeight * first[x]);
        for (int r = 1; r < rowCount; ++r) {
            const unsigned char* __restrict row = rows[r] + start;
            Sum weight = weights[r];
            for (std::ptrdiff_t x = 0; x < count; ++x)
                sums[x] = static_cast<Sum>(sums[x] + static_cast<Sum>(weight * row[x]));
        }
        for (std::ptrdiff_t x = 0; x < count; ++x)
            out[start + x] = static_cast<unsigned char>(sums[x] >> shift);
    }
}

GAUSSIAN_INLINE void SumRowsBody(const unsigned char* const* rows, const std::uint16_t* weights, int rowCount,
                                 int shift, std::ptrdiff_t length, unsigned char* out)
{
    std::uint32_t total = 0;
    for (int r = 0; r < rowCount; ++r)
        total += weights[r];
    if (total * 255u <= 65535u)
        SumRowsIn<std::uint16_t>(rows, weights, rowCount, shift, length, out);
    else
        SumRowsIn<std::uint32_t>(rows, weights, rowCount, shift, length, out);
}

void SplitPhasesPortable(const unsigned char* in, std::ptrdiff_t step, std::ptrdiff_t phaseLength,
                         unsigned char* phases)
{
    SplitPhasesBody(in, step, phaseLength, phases);
}

void SumRowsPortable(const unsigned char* const* rows, const std::uint16_t* weights, int rowCount, int shift,
                     std::ptrdiff_t length, unsigned char* out)
{
    SumRowsBody(rows, weights, rowCount, shift, length, out);
}

__attribute__((target("avx2"))) void SplitPhasesAvx2(const unsigned char* in, std::ptrdiff_t step,
                                                     std::ptrdiff_t phaseLength, unsigned char* phases)
{
    SplitPhasesBody(in, step, phaseLength, phases);
}

__attribute__((target("avx2"))) void SumRowsAvx2(const unsigned char* const* rows, const std::uint16_t* weights,
                                                 int rowCount, int shift, std::ptrdiff_t length, unsigned char* out)
{
    SumRowsBody(rows, weights, rowCount, shift, length, out);
}

const GaussianLoops kPortable{SplitPhasesPortable, SumRowsPortable};
const GaussianLoops kAvx2{SplitPhasesAvx2, SumRowsAvx2};

}

const GaussianLoops& GetGaussianLoops(GaussianCode code)
{
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    return code == GaussianCode::Fastest && hasAvx2 ? kAvx2 : kPortable;
}
