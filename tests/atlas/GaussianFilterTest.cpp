#include "atlas/GaussianFilter3d.h"

#include "support/Fixtures.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> Bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

TEST(GaussianFilter, MatchesAnIndependentFilterForEveryScaleAndThreadCount)
{
    TemporaryFolder folder;
    ASSERT_EQ(RunFixtureScript("gaussian_volumes.py", {folder.Path().string()}), 0);
    std::ifstream listing(folder / "volumes.txt");
    std::string name;
    unsigned dims[3];
    int volumes = 0;
    while (listing >> name >> dims[0] >> dims[1] >> dims[2]) {
        ++volumes;
        std::vector<unsigned char> source = Bytes(ReadWholeFile(folder / (name + ".raw")));
        ASSERT_EQ(source.size(), std::size_t(dims[0]) * dims[1] * dims[2]);
        for (int scale : {1, 2, 4, 8, 16}) {
            std::vector<unsigned char> expected =
                Bytes(ReadWholeFile(folder / (name + "_s" + std::to_string(scale) + ".raw")));
            for (int threads : {1, 2, 3, 7, 0}) {
                std::vector<unsigned char> out;
                GaussianFilter3d(source.data(), dims, &out, scale, threads);
                EXPECT_EQ(out, expected) << name << " scale " << scale << " threads " << threads;
            }
        }
    }
    EXPECT_EQ(volumes, 2);
}

TEST(GaussianFilter, AnImpulseSpreadsAlongEachPass)
{
    const std::vector<unsigned char> impulse = {0, 0, 255, 0, 0};
    const std::vector<unsigned char> expected = {0, 63, 127, 63, 0};

    std::vector<unsigned char> alongX(5);
    RunGaussianPass(impulse.data(), alongX.data(), 5, 1, 1, 1, 5, 5, 1);
    EXPECT_EQ(alongX, expected);

    // Two interleaved lines along Y of a 2 x 5 plane: only line 0 has the impulse.
    std::vector<unsigned char> plane(10, 0);
    plane[2 * 2] = 255;
    RunGaussianPassInPlace(plane.data(), 5, 2, 1, 2, 1, 10, 1, 2);
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(plane[j * 2], expected[j]) << j;
        EXPECT_EQ(plane[j * 2 + 1], 0) << j;
    }

    // Lines along Z of a 2 x 2 x 5 volume, taken row by row (line stride 2)
    // within slabs that are the X columns (slab stride 1).
    std::vector<unsigned char> volume(20, 0);
    volume[1 + 1 * 2 + 2 * 4] = 255;
    std::vector<unsigned char> alongZ(20, 9);
    RunGaussianPass(volume.data(), alongZ.data(), 5, 2, 2, 4, 2, 1, 1, 3);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(alongZ[i], i % 4 == 3 ? expected[i / 4] : 0) << i;
}

TEST(GaussianFilter, BordersLoseTheTapsOutsideTheLine)
{
    const std::vector<unsigned char> flat(6, 100);
    std::vector<unsigned char> out(6);
    RunGaussianPass(flat.data(), out.data(), 6, 1, 1, 1, 6, 6, 1);
    EXPECT_EQ(out, (std::vector<unsigned char>{75, 100, 100, 100, 100, 75}));
    RunGaussianPass(flat.data(), out.data(), 6, 1, 1, 1, 6, 6, 2);
    EXPECT_EQ(out.front(), 68);
    EXPECT_EQ(out.back(), 68);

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
    for (int scale : {0, 3, 5, 32, -1}) {
        std::vector<unsigned char> out = {1, 2, 3};
        try {
            GaussianFilter3d(source.data(), dims, &out, scale);
            ADD_FAILURE() << "scale " << scale;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Unsupported scale.");
        }
        EXPECT_EQ(out, (std::vector<unsigned char>{1, 2, 3})) << scale;
    }
}

TEST(GaussianFilter, EmptyVolumesGiveEmptyResults)
{
    const unsigned dims[3] = {4, 0, 3};
    std::vector<unsigned char> out = {1};
    GaussianFilter3d(nullptr, dims, &out, 2);
    EXPECT_TRUE(out.empty());
}

}
