/*
 * Tests Resampler, built from a permute-and-flip map, an affine map and a B-spline displacement,
 * which fills an output grid from an input volume. One case compares its output with volumes that
 * scipy made from the same transform files, once with a nonzero B-spline and once with a zero one.
 * The others use an identity resampler on tiny volumes to check the last voxel, interpolation
 * between neighbours and the refusal of bad input.
 */
#include "LinearTransforms.h"
#include "MetaFile.h"
#include "Resampler.h"
#include "support/SharedFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

namespace fs = std::filesystem;

namespace {

// These sizes and spacings must match the volumes the fixture script writes.
const unsigned InDims[3] = {67, 41, 58};
const unsigned OutDims[3] = {56, 111, 56};
const float Spacing[3] = {0.2f, 0.2f, 0.2f};

std::vector<float> ReadFloats(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // The count comes from the file's size, so a trailing partial float is dropped; the floats are
    // read in the machine's byte order.
    std::vector<float> values(fs::file_size(path) / sizeof(float));
    file.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(float)));
    return values;
}

Resampler ResamplerOf(const fs::path& folder, const char* bspline)
{
    return Resampler(ReadPermuteAndFlip(MetaFile::Read((folder / "PermuteAndFlipTransform.meta").c_str())),
                     ReadAffine(MetaFile::Read((folder / "AffineTransform.meta").c_str())),
                     BSplineDisplacement(MetaFile::Read((folder / bspline).c_str())));
}

Resampler Identity()
{
    // Default-built maps and displacement, which the tests rely on to move no point.
    return Resampler(AffineMap(), AffineMap(), BSplineDisplacement());
}

}

// scipy resamples the same volume through the same transform files.
TEST(ResamplerTest, AgreesWithScipyThroughTheSameTransforms)
{
    const fs::path folder = SharedFixtureFolder("make_resampling_check.py", {"{out}"});
    const std::vector<float> input = ReadFloats(folder / "input.raw");
    ASSERT_EQ(input.size(), std::size_t(67) * 41 * 58);
    const struct
    {
        const char* bspline;
        const char* expected;
    } cases[] = {{"BSplineTransform.meta", "warped.raw"}, {"ZeroBSplineTransform.meta", "linear.raw"}};
    for (const auto& c : cases) {
        const std::vector<float> expected = ReadFloats(folder / c.expected);
        ASSERT_EQ(expected.size(), std::size_t(56) * 111 * 56);
        // The output starts at -1 so a voxel the resampler never writes shows up as a difference.
        std::vector<float> out(expected.size(), -1.0f);
        ASSERT_TRUE(ResamplerOf(folder, c.bspline).Resample(input.data(), InDims, Spacing, out.data(), OutDims, Spacing));
        std::size_t outside = 0;
        std::size_t differences = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            // scipy's result is 0 outside the input, so zero voxels count the points that map
            // outside.
            outside += expected[i] == 0;
            // Written as a negated comparison so a NaN output also counts as a difference.
            differences += !(std::fabs(out[i] - expected[i]) <= 1e-5f);
        }
        EXPECT_EQ(differences, 0u) << c.expected;
        // Both sides of the input's edge are exercised.
        EXPECT_GT(outside, out.size() / 20) << c.expected;
        // For the 56 * 111 * 56 = 348096 output voxels, between 17404 and 174048 must fall
        // outside.
        EXPECT_LT(outside, out.size() / 2) << c.expected;
    }
}

TEST(ResamplerTest, IdentityKeepsEveryVoxelUpToTheLastAndZeroesBeyond)
{
    const unsigned dims[3] = {3, 2, 1};
    const std::vector<float> input = {1, 2, 3, 4, 5, 6};
    const unsigned outDims[3] = {4, 2, 1};
    std::vector<float> out(8, -1.0f);
    const float spacing[3] = {0.5f, 1.0f, 2.0f};
    ASSERT_TRUE(Identity().Resample(input.data(), dims, spacing, out.data(), outDims, spacing));
    // The output point at x index 2 lies on the input's last voxel and keeps 3, while index 3 lies
    // beyond it and gives 0.
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 0, 4, 5, 6, 0}));

    // Half-voxel steps interpolate between neighbours.
    const float half[3] = {0.25f, 1.0f, 2.0f};
    ASSERT_TRUE(Identity().Resample(input.data(), dims, spacing, out.data(), outDims, half));
    // An output step of 0.25 against the input's 0.5 maps x index i to input index i / 2: 0, 0.5,
    // 1 and 1.5 give 1, 1.5, 2 and 2.5, and the second row gives 4 to 5.5.
    EXPECT_EQ(out, (std::vector<float>{1, 1.5f, 2, 2.5f, 4, 4.5f, 5, 5.5f}));
}

TEST(ResamplerTest, RefusesMissingVolumesEmptyGridsAndBadSpacings)
{
    const unsigned dims[3] = {2, 2, 2};
    const unsigned empty[3] = {2, 0, 2};
    const float spacing[3] = {1, 1, 1};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinite = std::numeric_limits<float>::infinity();
    // Zero, negative, NaN and infinite spacings, each tried on the input and on the output side.
    const float badSpacings[][3] = {{0, 1, 1}, {1, -1, 1}, {1, 1, nan}, {infinite, 1, 1}};
    std::vector<float> input(8, 1.0f);
    std::vector<float> out(8, -1.0f);
    Resampler resampler = Identity();
    EXPECT_FALSE(resampler.Resample(nullptr, dims, spacing, out.data(), dims, spacing));
    EXPECT_FALSE(resampler.Resample(input.data(), dims, spacing, nullptr, dims, spacing));
    EXPECT_FALSE(resampler.Resample(input.data(), empty, spacing, out.data(), dims, spacing));
    EXPECT_FALSE(resampler.Resample(input.data(), dims, spacing, out.data(), empty, spacing));
    for (const auto& bad : badSpacings) {
        EXPECT_FALSE(resampler.Resample(input.data(), dims, bad, out.data(), dims, spacing));
        EXPECT_FALSE(resampler.Resample(input.data(), dims, spacing, out.data(), dims, bad));
    }
    // No refused call may write to the output.
    EXPECT_EQ(out, std::vector<float>(8, -1.0f));
}
