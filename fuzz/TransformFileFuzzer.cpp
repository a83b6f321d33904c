#include "FuzzSupport.h"

#include "BSplineDisplacement.h"
#include "LinearTransforms.h"
#include "MetaFile.h"
#include "Resampler.h"

#include <string_view>
#include <vector>

// The first byte chooses the kind of transform file the rest is read as;
// whatever reads is then used to resample a small volume, so that extreme
// matrices, offsets and control grids reach the sampling too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    RunRejectingBadInput([&] {
        MetaFile file(text);
        AffineMap linear;
        AffineMap affine;
        BSplineDisplacement displacement;
        switch (data[0] % 3) {
        case 0:
            linear = ReadPermuteAndFlip(file);
            break;
        case 1:
            affine = ReadAffine(file);
            break;
        default:
            displacement = BSplineDisplacement(file);
            break;
        }
        const unsigned inDims[3] = {4, 3, 2};
        const unsigned outDims[3] = {3, 3, 3};
        const float spacing[3] = {0.5f, 1.0f, 2.0f};
        std::vector<float> in(24, 1.0f);
        std::vector<float> out(27);
        Resampler(linear, affine, displacement).Resample(in.data(), inDims, spacing, out.data(), outDims, spacing);
    });
    return 0;
}
