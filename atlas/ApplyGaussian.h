#pragma once

#include <cstddef>
#include <cstdint>

// Which build of the filter's inner loops runs. Every loop is compiled twice,
// once for any x86-64 processor and once for processors with AVX2, and the
// two give the same bytes: all the arithmetic is on integers.
enum class GaussianCode
{
    Fastest,  // AVX2 where the processor has it
    Portable,
};

// The inner loops of the filter, for one build.
struct GaussianLoops
{
    // Splits `in` into `step` phases of `phaseLength` voxels each, laid one
    // after the other in `phases`: voxel n of phase r is in[n * step + r].
    void (*splitPhases)(const unsigned char* in, std::ptrdiff_t step, std::ptrdiff_t phaseLength,
                        unsigned char* phases);

    // out[x] = (sum over r of weights[r] * rows[r][x]) >> shift, for
    // x < length, in integers wide enough for any weights and voxels.
    // `rowCount` is at least 1.
    void (*sumRows)(const unsigned char* const* rows, const std::uint16_t* weights, int rowCount, int shift,
                    std::ptrdiff_t length, unsigned char* out);
};

// The AVX2 build only when asked for the fastest and the processor has AVX2.
const GaussianLoops& GetGaussianLoops(GaussianCode code);
