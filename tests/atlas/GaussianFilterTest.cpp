/*
 * Checks the 3-D Gaussian smoothing and subsampling routines against reference volumes made by a
 * fixture script, against each other, and on borders, bad scales and empty input. Each volume
 * comparison runs both GaussianCode variants and several thread counts, so a disagreement between
 * code paths or thread splits shows up as a byte mismatch labelled with its context string.
 */
#include "atlas/GaussianFilter3d.h"

#include "support/Fixtures.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Turns file contents read as a string into bytes so they compare directly with the filter's
// unsigned char output.
std::vector<unsigned char> Bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// Every comparison test loops over both variants, so each result is checked for each code path.
const GaussianCode kCodes[] = {GaussianCode::Fastest, GaussianCode::Portable};

// Label for failure messages; any code other than Portable prints as fastest.
const char* CodeName(GaussianCode code)
{
    return code == GaussianCode::Portable ? "portable" : "fastest";
}

TEST(GaussianFilter, MatchesAnIndependentFilterForEveryScaleThreadCountAndCode)
{
    TemporaryFolder folder;
    // The script writes volumes.txt, each line a name and three dimensions, plus for each volume a
    // .raw source and, per scale, an _s file with the expected smoothing and a _k file with the
    // expected subsample at a step equal to the scale.
    ASSERT_EQ(RunFixtureScript("gaussian_volumes.py", {folder.Path().string()}), 0);
    std::ifstream listing(folder / "volumes.txt");
    std::string name;
    unsigned dims[3];
    int volumes = 0;
    while (listing >> name >> dims[0] >> dims[1] >> dims[2]) {
        ++volumes;
        std::vector<unsigned char> source = Bytes(ReadWholeFile(folder / (name + ".raw")));
        // The source must hold exactly x*y*z bytes, or the filter's voxel indices would run past
        // it.
        ASSERT_EQ(source.size(), std::size_t(dims[0]) * dims[1] * dims[2]);
        for (int scale : {1, 2, 4, 8, 16}) {
            std::string suffix = std::to_string(scale) + ".raw";
            std::vector<unsigned char> smoothed = Bytes(ReadWholeFile(folder / (name + "_s" + suffix)));
            std::vector<unsigned char> kept = Bytes(ReadWholeFile(folder / (name + "_k" + suffix)));
            for (GaussianCode code : kCodes) {
                for (int threads : {1, 2, 3, 7, 0}) {
                    std::string context = name + " scale " + std::to_string(scale) + " threads " +
                                          std::to_string(threads) + " " + CodeName(code);
                    std::vector<unsigned char> out;
                    GaussianFilter3d(source.data(), dims, &out, scale, threads, code);
                    EXPECT_EQ(out, smoothed) << context;
                    // Prefilled with 7 so voxels the subsample leaves unwritten show as a
                    // mismatch, unless the reference happens to hold 7 there.
                    std::vector<unsigned char> subsampled(kept.size(), 7);
                    GaussianSubsample3d(source.data(), dims, scale, scale, subsampled.data(), threads, code);
                    EXPECT_EQ(subsampled, kept) << context;
                }
            }
        }
    }
    // Counting the volumes stops the test from passing when the listing is missing or malformed
    // and the loop runs zero times.
    EXPECT_EQ(volumes, 3);
}

// Rows longer than the filter sums at a time, and sizes that leave every
// step a remainder: keeping voxels must match smoothing all of them and
// picking, whichever code runs.
TEST(GaussianFilter, SubsamplingKeepsExactlyTheSmoothedVoxels)
{
    const unsigned dims[3] = {1100, 19, 37};
    std::vector<unsigned char> source(std::size_t(dims[0]) * dims[1] * dims[2]);
    std::mt19937 random(11);
    for (unsigned char& voxel : source)
        voxel = static_cast<unsigned char>(random());
    for (int scale : {1, 2, 4, 8, 16}) {
        std::vector<unsigned char> smoothed;
        // The portable code on one thread is the reference the subsample is held to.
        GaussianFilter3d(source.data(), dims, &smoothed, scale, 1, GaussianCode::Portable);
        for (unsigned step : {1u, 2u, 3u, 16u, 17u}) {
            // Each axis keeps dims/step voxels, rounded down, taken at step/2 + i*step; e.g. step
            // 17 keeps one voxel at index 8 on the 19 and 37 axes and 64 voxels on the 1100 axis,
            // the last at 8 + 63*17 = 1079.
            unsigned kept[3] = {dims[0] / step, dims[1] / step, dims[2] / step};
            std::vector<unsigned char> expected;
            for (std::size_t z = 0; z < kept[2]; ++z)
                for (std::size_t y = 0; y < kept[1]; ++y)
                    for (std::size_t x = 0; x < kept[0]; ++x)
                        expected.push_back(smoothed[step / 2 + x * step + (step / 2 + y * step) * dims[0] +
                                                    (step / 2 + z * step) * dims[0] * dims[1]]);
            for (GaussianCode code : kCodes) {
                for (int threads : {1, 4}) {
                    // Filled with 7 so any voxel the call skips is caught.
                    std::vector<unsigned char> out(expected.size(), 7);
                    GaussianSubsample3d(source.data(), dims, scale, step, out.data(), threads, code);
                    EXPECT_EQ(out, expected) << "scale " << scale << " step " << step << " threads " << threads
                                             << " " << CodeName(code);
                }
            }
        }
    }
}

TEST(GaussianFilter, BordersLoseTheTapsOutsideTheLine)
{
    // Each axis darkens a corner of a flat volume by the missing quarter.
    const unsigned cube[3] = {6, 6, 6};
    const std::vector<unsigned char> flat(216, 100);
    std::vector<unsigned char> out;
    GaussianFilter3d(flat.data(), cube, &out, 1);
    // At scale 1 a corner keeps three quarters per axis, 100 * 0.75^3 ≈ 42.2, giving 42, while
    // voxel (1,1,1) has both neighbours on every axis and stays 100.
    EXPECT_EQ(out[0], 42);
    EXPECT_EQ(out[1 + 6 + 36], 100);
    EXPECT_EQ(out[215], 42);

    // A single voxel keeps only the centre tap, once per axis.
    const unsigned one[3] = {1, 1, 1};
    const unsigned char voxel = 250;
    GaussianFilter3d(&voxel, one, &out, 16);
    unsigned value = voxel;
    for (int pass = 0; pass < 3; ++pass)
        value = value * 51 >> 9;
    EXPECT_EQ(out, std::vector<unsigned char>{static_cast<unsigned char>(value)});
}

TEST(GaussianFilter, UnsupportedScalesAreRefusedBeforeAnyWork)
{
    const unsigned dims[3] = {2, 2, 2};
    const std::vector<unsigned char> source(8, 9);
    // These scales lie outside the 1, 2, 4, 8, 16 used elsewhere, and each must throw.
    for (int scale : {0, 3, 5, 32, -1}) {
        std::vector<unsigned char> out = {1, 2, 3};
        try {
            GaussianFilter3d(source.data(), dims, &out, scale);
            ADD_FAILURE() << "scale " << scale;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Unsupported scale.");
        }
        // The output still holds its old contents, so the scale check comes before the vector is
        // resized or written.
        EXPECT_EQ(out, (std::vector<unsigned char>{1, 2, 3})) << scale;
    }
    // A step of 0 is refused with invalid_argument rather than runtime_error, so the null output
    // is never written.
    EXPECT_THROW(GaussianSubsample3d(source.data(), dims, 2, 0, nullptr), std::invalid_argument);
}

TEST(GaussianFilter, EmptyVolumesGiveEmptyResults)
{
    const unsigned dims[3] = {4, 0, 3};
    std::vector<unsigned char> out = {1};
    // A zero dimension means no voxels, so a null source is accepted and the old output contents
    // are cleared.
    GaussianFilter3d(nullptr, dims, &out, 2);
    EXPECT_TRUE(out.empty());
}

}
