/*
 * Tests the byte-level pieces of volume rendering: clamping a transfer window of two rising pairs,
 * building the RGBA transfer table from it with or without a colour map, choosing a texture step
 * and a ray step, and converting float or byte data into the renderer's own byte volume. A
 * VolumeRenderer constructed from nullptr is fed through SetVolume and LoadVolumeFile. Each
 * failure is checked by its runtime_error text and by the shown volume staying as it was. The free
 * conversion functions ScaleVoxelsToBytes and ConvertToVoxelBytes are checked on their own.
 */
#include "atlas/Colormap.h"
#include "atlas/Image3d.h"
#include "scene/volumes/VolumeBytes.h"
#include "scene/volumes/VolumeRenderer.h"
#include "scene/volumes/VolumeTextureStep.h"
#include "scene/volumes/VolumeTransferFunction.h"

#include "support/TemporaryFolder.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The renderer's error texts, compared whole.
const char* const SizeInconsistent = "Volume renderer could not load volume--size is inconsistent.";
const char* const ResolutionInconsistent = "Volume renderer could not load volume--resolution is inconsistent.";

std::array<int, 4> Entry(const TransferTable& table, int i)
{
    // The table stores four bytes per entry: red, green, blue and alpha.
    const std::uint8_t* rgba = &table[4 * static_cast<std::size_t>(i)];
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

std::vector<int> Voxels(const Image3d& volume)
{
    // Treats the volume as one byte per voxel.
    auto* bytes = static_cast<const std::uint8_t*>(volume.ConstData());
    return std::vector<int>(bytes, bytes + volume.GetVoxelCount());
}

TEST(VolumeTransferWindow, ClampsAndMakesEachPairRising)
{
    struct Case
    {
        std::array<int, 4> given;
        std::array<int, 4> stored;
    };
    // Values are clamped to 0..255. A pair that does not rise takes low = high - 1, unless high is
    // 0, in which case high becomes 1 and low is kept: 40, 20 gives 19, 20, and 0, 0 gives 0, 1.
    const Case cases[] = {
        {{25, 250, 0, 255}, {25, 250, 0, 255}},
        {{300, -5, 0, 255}, {255, 1, 0, 255}},  // high 0 becomes 1 and low stays
        {{10, 10, 0, 255}, {9, 10, 0, 255}},
        {{0, 0, 0, 255}, {0, 1, 0, 255}},
        {{40, 20, 90, 90}, {19, 20, 89, 90}},
        {{0, 255, 256, -1}, {0, 255, 255, 1}},
    };
    for (const Case& c : cases)
    {
        TransferWindow w = ClampTransferWindow(c.given[0], c.given[1], c.given[2], c.given[3]);
        EXPECT_EQ((std::array<int, 4>{w.low, w.high, w.low2, w.high2}), c.stored)
            << c.given[0] << " " << c.given[1] << " " << c.given[2] << " " << c.given[3];
    }
}

TEST(VolumeTransferFunction, GreyRampOfTheDefaultWindow)
{
    TransferTable table = BuildTransferTable(TransferWindow{}, nullptr);
    // Entries below the ramp are transparent black, and those at or above 250 are opaque white.
    for (int i : {0, 24})
        EXPECT_EQ(Entry(table, i), (std::array<int, 4>{0, 0, 0, 0})) << i;
    // Steps of 255 / 225 from 0 at entry 25.
    const std::pair<int, int> ramp[] = {{25, 0}, {26, 1}, {27, 2}, {137, 126}, {138, 128}, {249, 253}};
    for (auto [i, grey] : ramp)
        EXPECT_EQ(Entry(table, i), (std::array<int, 4>{grey, grey, grey, grey})) << i;
    for (int i : {250, 255})
        EXPECT_EQ(Entry(table, i), (std::array<int, 4>{255, 255, 255, 255})) << i;
}

TEST(VolumeTransferFunction, SecondWindowClampsTheRamp)
{
    // Ramp values 0, 5, 10, ... over entries 100..150; clamped to 30..60.
    TransferTable table = BuildTransferTable(TransferWindow{100, 151, 30, 60}, nullptr);
    // A ramp value at or below 30 becomes 0, one at or above 60 becomes 255, and one in between is
    // kept: entry 106 ramps to exactly 30 and gives 0, while entry 112 ramps to 60 and gives 255.
    const std::pair<int, int> cases[] = {{99, 0}, {106, 0}, {107, 35}, {111, 55}, {112, 255}, {150, 255}};
    for (auto [i, grey] : cases)
        EXPECT_EQ(Entry(table, i)[0], grey) << i;
}

TEST(VolumeTransferFunction, DegenerateWindowIsTransparentAtZeroAndFullAbove)
{
    TransferTable table = BuildTransferTable(ClampTransferWindow(300, -5, 0, 255), nullptr);
    // Only entry 0 stays transparent; every other entry is opaque white.
    EXPECT_EQ(Entry(table, 0), (std::array<int, 4>{0, 0, 0, 0}));
    for (int i : {1, 128, 254, 255})
        EXPECT_EQ(Entry(table, i), (std::array<int, 4>{255, 255, 255, 255})) << i;
}

TEST(VolumeTransferFunction, ColourMapEntriesAreOpaqueByTheirBrightness)
{
    Colormap map;
    map.Resize(256);
    for (int i = 0; i < 256; ++i)
    {
        map.GetEntries()[3 * i] = static_cast<unsigned char>(i);
        map.GetEntries()[3 * i + 1] = static_cast<unsigned char>(i / 2);
        map.GetEntries()[3 * i + 2] = 10;
    }
    // Ramp values 0, 51, 102, 153, 204 over entries 50..54, indexed within
    // 60..200: below 60 entry 0, above 200 entry 255.
    TransferTable table = BuildTransferTable(TransferWindow{50, 55, 60, 200}, &map);
    // Below the ramp an entry is transparent black. From the ramp on, the colour map entry
    // selected by the ramp value is copied, and alpha is the truncated mean of its three channels
    // times 1.5: (102 + 51 + 10) / 3 = 54, and 54 * 1.5 = 81.
    EXPECT_EQ(Entry(table, 49), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Entry(table, 50), (std::array<int, 4>{0, 0, 10, 4}));         // mean 3, x 1.5
    EXPECT_EQ(Entry(table, 51), (std::array<int, 4>{0, 0, 10, 4}));         // 51 < 60
    EXPECT_EQ(Entry(table, 52), (std::array<int, 4>{102, 51, 10, 81}));     // mean 54
    EXPECT_EQ(Entry(table, 54), (std::array<int, 4>{255, 127, 10, 195}));   // 204 > 200: mean 130
    EXPECT_EQ(Entry(table, 55), (std::array<int, 4>{255, 127, 10, 195}));   // above the window
    // The mean (255 + 255 + 10) / 3 = 173 times 1.5 would be 259.5, so alpha is capped.
    map.GetEntries()[3 * 255 + 1] = 255;
    EXPECT_EQ(Entry(BuildTransferTable(TransferWindow{50, 55, 60, 200}, &map), 255)[3], 255) << "alpha stops at 255";
}

TEST(VolumeTextureStep, StepsBringTheLargestSideWithinTheLimit)
{
    // A limit of 0 falls back to 512; any other limit is used as given.
    EXPECT_EQ(VolumeTextureLimit(0), 512);
    EXPECT_EQ(VolumeTextureLimit(128), 128);
    const std::array<unsigned, 3> cases[] = {
        // largest side, limit, step
        {67, 512, 1}, {512, 512, 1}, {600, 512, 2}, {1024, 512, 2}, {1025, 512, 4}, {67, 16, 8},
    };
    // In each case the step is the smallest power of two that brings the largest side within the
    // limit: 1025 / 2 exceeds 512, so it takes 4, and 67 / 4 is still above 16, so it takes 8.
    for (const auto& c : cases)
        EXPECT_EQ(ChooseVolumeTextureStep(c[0], static_cast<int>(c[1])), c[2]) << c[0] << " " << c[1];
}

TEST(VolumeTextureStep, RaysTakeAtMostTheLimitOfSamplesAcrossTheSpace)
{
    const unsigned mouse[3] = {67, 41, 58};
    // Half a framebuffer pixel per voxel would take 1493 samples: capped at
    // the diagonal over 512.
    EXPECT_FLOAT_EQ(ComputeRayStepSize(mouse, 67, 67, 512, 512), std::sqrt(67.f * 67 + 41 * 41 + 58 * 58) / 512);
    // A long thin space uploaded at a tenth: (1000 / 100) x (1000 / 512) / 2.
    const unsigned thin[3] = {1000, 10, 10};
    EXPECT_FLOAT_EQ(ComputeRayStepSize(thin, 100, 1000, 512, 512), 10.0f * (1000.0f / 512.0f) * 0.5f);
    // Sides whose squares overflow 32 bits.
    const unsigned huge[3] = {70000, 70000, 1};
    // 70000 squared exceeds 32 bits, yet the result is the full diagonal 70000 * sqrt(2) / 512.
    EXPECT_NEAR(ComputeRayStepSize(huge, 70000, 70000, 512, 512), 70000 * std::sqrt(2.0) / 512, 0.01);
}

class VolumeRendererSetVolume : public testing::Test
{
protected:
    // A renderer over a null pointer, and an eight-voxel 4 x 1 x 2 volume whose z spacing differs
    // from its x and y spacing.
    VolumeRenderer renderer{nullptr};
    const int dims[3] = {4, 1, 2};
    const float spacing[3] = {25, 25, 50};
};

TEST_F(VolumeRendererSetVolume, ConvertsValuesToBytes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[8] = {1.0f, 0.5f, -3.0f, 2.0f, nan, 0.999f, 0.0f, 0.25f};
    EXPECT_FALSE(renderer.IsDataMode());
    // Each byte is value * scale * 255, truncated and clamped to 0..255, with NaN giving 0: 0.999
    // gives 254.7, so 254, and 0.25 gives 63. A fifth argument of true replaces the volume.
    renderer.SetVolume(values, dims, spacing, 1.0f, true, false);
    EXPECT_EQ(Voxels(renderer.GetOwnVolume()), (std::vector<int>{255, 127, 0, 255, 0, 254, 0, 63}));
    EXPECT_EQ(renderer.GetCurrentVolume(), &renderer.GetOwnVolume());
    EXPECT_TRUE(renderer.IsDataMode());
    EXPECT_EQ(renderer.GetOwnVolume().GetSpacingComponent(2), 50.0f);

    renderer.SetVolume(values, dims, spacing, 0.5f, true, false);
    // With scale 0.5, a value of 1.0 gives 127.5, so 127, and 2 reaches 255 again.
    EXPECT_EQ(Voxels(renderer.GetOwnVolume()), (std::vector<int>{127, 63, 0, 255, 0, 127, 0, 31})) << "scaled";
}

TEST_F(VolumeRendererSetVolume, AddingKeepsTheMaximumPerVoxel)
{
    const float first[8] = {0.1f, 0.9f, 0.5f, 0, 0, 0, 1, 0};
    const float second[8] = {0.2f, 0.1f, 0.5f, -1, 0, 0, 0, 0.4f};
    renderer.SetVolume(first, dims, spacing, 1.0f, true, false);
    // With false, the new bytes merge into the shown volume by maximum: 0.9 (229) beats 0.1 (25),
    // and 0.4 (102) beats 0.
    renderer.SetVolume(second, dims, spacing, 1.0f, false, false);
    EXPECT_EQ(Voxels(renderer.GetOwnVolume()), (std::vector<int>{51, 229, 127, 0, 0, 0, 255, 102}));
    renderer.SetVolume(second, dims, spacing, 1.0f, true, false);
    EXPECT_EQ(Voxels(renderer.GetOwnVolume()), (std::vector<int>{51, 25, 127, 0, 0, 0, 0, 102})) << "replaced";
}

TEST_F(VolumeRendererSetVolume, InconsistentVolumesChangeNothing)
{
    const float values[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    const float other[8] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    renderer.SetVolume(values, dims, spacing, 1.0f, true, false);
    struct Case
    {
        std::array<int, 3> dims;
        std::array<float, 3> spacing;
        const char* error;
    };
    const Case cases[] = {
        {{4, 1, 3}, {25, 25, 50}, SizeInconsistent},
        {{4, 1, 2}, {25, 25, 49}, ResolutionInconsistent},
        // Axis by axis, the size first: axis 0's spacing before axis 1's size.
        {{4, 2, 2}, {24, 25, 50}, ResolutionInconsistent},
        {{-4, 1, 2}, {25, 25, 50}, SizeInconsistent},
    };
    for (const Case& c : cases)
    {
        // Adding to a shown volume needs matching sizes and spacings. A mismatch throws, naming
        // the first axis where the size or spacing differs, and leaves every voxel at 255.
        EXPECT_EQ(ThrownText<std::runtime_error>(
                      [&] { renderer.SetVolume(other, c.dims.data(), c.spacing.data(), 1.0f, false, false); }),
                  c.error);
        EXPECT_EQ(Voxels(renderer.GetOwnVolume()), std::vector<int>(8, 255));
    }
}

TEST_F(VolumeRendererSetVolume, AVolumeNotShownIsReplacedWhateverItsSize)
{
    const float values[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    renderer.SetVolume(values, dims, spacing, 1.0f, true, false);
    renderer.DetachVolume();
    // DetachVolume leaves no current volume, so the next add replaces the volume whatever its
    // size.
    EXPECT_EQ(renderer.GetCurrentVolume(), nullptr);
    const int smaller[3] = {2, 1, 1};
    const float half[2] = {0.5f, 0.5f};
    renderer.SetVolume(half, smaller, spacing, 1.0f, false, false);
    EXPECT_EQ(Voxels(renderer.GetOwnVolume()), (std::vector<int>{127, 127}));

    Image3d* nissl = nullptr;
    // A renderer constructed with a null image also has nothing shown, so it takes the smaller
    // volume.
    VolumeRenderer anatomy(nullptr, nissl);
    anatomy.SetVolume(half, smaller, spacing, 1.0f, false, false);
    EXPECT_EQ(Voxels(anatomy.GetOwnVolume()), (std::vector<int>{127, 127}));
}

class VolumeRendererLoadVolumeFile : public VolumeRendererSetVolume
{
protected:
    std::string WriteFloats(const std::string& name, const std::vector<float>& values)
    {
        std::string path = (folder / name).string();
        // Writes the floats in native byte order, four bytes each, and returns the path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * 4));
        return path;
    }

    TemporaryFolder folder;
    const unsigned udims[3] = {4, 1, 2};
};

TEST_F(VolumeRendererLoadVolumeFile, FloatFilesAreConvertedAndShortOnesRefused)
{
    // The file's floats convert by the same rule as SetVolume, with -1 giving 0.
    renderer.LoadVolumeFile(WriteFloats("v.raw", {1, 0.5f, 0, -1, 1, 1, 1, 0.25f}), udims, spacing, true, 1.0f);
    EXPECT_EQ(Voxels(renderer.GetOwnVolume()), (std::vector<int>{255, 127, 0, 0, 255, 255, 255, 63}));

    // Seven floats fall four bytes short of eight voxels.
    std::string shortFile = WriteFloats("short.raw", std::vector<float>(7, 0.0f));
    // (2^31) cubed wraps to zero in both 32-bit and 64-bit unsigned arithmetic, yet the load still
    // fails as a read error.
    const unsigned wrapping[3] = {1u << 31, 1u << 31, 1u << 31};
    struct Case
    {
        std::string path;
        const unsigned* dims;
        const char* error;
    };
    const Case cases[] = {
        {(folder / "missing.raw").string(), udims, "Could not open image file."},
        {shortFile, udims, "Could not read image file."},
        {shortFile, wrapping, "Could not read image file."},
        {folder.Path().string(), udims, "Could not open image file."},
    };
    // A folder path fails to open just as a missing file does, and after every failure the earlier
    // volume stays.
    for (const Case& c : cases)
    {
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { renderer.LoadVolumeFile(c.path, c.dims, spacing, true, 1); }),
                  c.error)
            << c.path;
        EXPECT_EQ(Voxels(renderer.GetOwnVolume()), (std::vector<int>{255, 127, 0, 0, 255, 255, 255, 63}));
    }
}

TEST_F(VolumeRendererLoadVolumeFile, AByteFileThatCannotBeReadLeavesTheVolumeShown)
{
    std::string path = (folder / "bytes.raw").string();
    std::ofstream(path, std::ios::binary).write("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    // With false, the file's bytes are taken as voxels directly.
    renderer.LoadVolumeFile(path, udims, spacing, false, 1.0f);
    EXPECT_EQ(Voxels(renderer.GetOwnVolume()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(renderer.GetCurrentVolume(), &renderer.GetOwnVolume());
    EXPECT_TRUE(renderer.IsDataMode());

    const unsigned larger[3] = {4, 1, 3};
    // A byte file too short for 4 x 1 x 3 fails with its own message, leaving the earlier volume
    // shown and the renderer in data mode.
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { renderer.LoadVolumeFile(path, larger, spacing, false, 1.0f); }),
              "Could not load image volume for rendering.");
    EXPECT_EQ(Voxels(renderer.GetOwnVolume()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(renderer.GetCurrentVolume(), &renderer.GetOwnVolume());
    EXPECT_TRUE(renderer.IsDataMode());
}

TEST(VolumeBytes, OtherVoxelTypesAreScaledOntoTheByteRange)
{
    const unsigned dims[3] = {4, 1, 1};
    const float spacing[3] = {1, 1, 1};
    auto floats = Image3d::Create(typeid(float));
    floats->Resize(dims, spacing);
    const float values[4] = {-1, 0, 1, 3};
    std::copy(values, values + 4, static_cast<float*>(floats->Data()));
    // Values scale from their minimum to their maximum onto 0..255, truncated: with a range of
    // -1..3, the value 0 gives 63.75, so 63.
    EXPECT_EQ(Voxels(*ScaleVoxelsToBytes(*floats)), (std::vector<int>{0, 63, 127, 255}));

    auto shorts = Image3d::Create(typeid(unsigned short));
    shorts->Resize(dims, spacing);
    const unsigned short counts[4] = {0, 1000, 2000, 4000};
    std::copy(counts, counts + 4, static_cast<unsigned short*>(shorts->Data()));
    auto bytes = ScaleVoxelsToBytes(*shorts);
    EXPECT_EQ(Voxels(*bytes), (std::vector<int>{0, 63, 127, 255}));
    // The result holds unsigned char voxels.
    EXPECT_EQ(bytes->PixelType(), typeid(unsigned char));

    std::fill_n(static_cast<unsigned short*>(shorts->Data()), 4, 0);
    // When the minimum equals the maximum there is no range, so every voxel becomes 0.
    EXPECT_EQ(Voxels(*ScaleVoxelsToBytes(*shorts)), (std::vector<int>{0, 0, 0, 0})) << "no range";
}

}

namespace {

// Long enough for the vector loops, with every kind of value at every lane.
TEST(VolumeBytes, ConversionKeepsItsRulesInTheVectorLoops)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Besides NaN giving 0 and values past 1 clamping, -0 gives 0 and infinity gives 255.
    const float kinds[7] = {nan, -1.0f, 2.0f, 0.5f, 0.999f, -0.0f, std::numeric_limits<float>::infinity()};
    const std::uint8_t bytes[7] = {0, 0, 255, 127, 254, 0, 255};
    std::vector<float> values(1001);
    std::vector<std::uint8_t> expected(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        values[i] = kinds[i % 7];
        expected[i] = bytes[i % 7];
    }
    // The filler value 99 shows that every byte is written when not raising.
    std::vector<std::uint8_t> converted(values.size(), 99);
    ConvertToVoxelBytes(values.data(), values.size(), 255.0f, false, converted.data());
    EXPECT_EQ(converted, expected);

    std::vector<std::uint8_t> raised(values.size(), 200);
    // With true, each byte keeps the larger of what it held and the converted value.
    ConvertToVoxelBytes(values.data(), values.size(), 255.0f, true, raised.data());
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(raised[i], std::max<std::uint8_t>(200, expected[i])) << i;
}

}
