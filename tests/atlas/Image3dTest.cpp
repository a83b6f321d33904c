/*
 * Checks the Image3d voxel container for 8-bit, 16-bit and float volumes: creation, resizing,
 * clearing, nearest-voxel sampling, subsampling with optional Gaussian smoothing, fixed-point
 * downsampling, file caching of both results, and inversion. Helpers build a counting volume whose
 * voxel values encode their position and read an 8-bit voxel back by (x, y, z) in x-fastest order,
 * so each expected value can be worked out by hand.
 */
#include "atlas/GaussianFilter3d.h"
#include "atlas/Image3d.h"

#include "support/ThrownText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// An 8-bit volume whose voxel (x, y, z) holds x + 10 y + 100 z (mod 256).
std::unique_ptr<Image3d> CountingVolume(unsigned x, unsigned y, unsigned z, float spacing = 1.0f)
{
    // Resize allocates the voxels; the loops then fill them in the x-fastest order that VoxelAt
    // indexes.
    auto volume = Image3d::Create(typeid(unsigned char));
    const unsigned dims[3] = {x, y, z};
    const float spacings[3] = {spacing, spacing, spacing};
    volume->Resize(dims, spacings);
    auto* voxels = static_cast<unsigned char*>(volume->Data());
    for (unsigned k = 0; k < z; ++k)
        for (unsigned j = 0; j < y; ++j)
            for (unsigned i = 0; i < x; ++i)
                *voxels++ = static_cast<unsigned char>(i + 10 * j + 100 * k);
    return volume;
}

unsigned char VoxelAt(const Image3d& volume, unsigned x, unsigned y, unsigned z)
{
    const unsigned* dims = volume.GetDimensions();
    // Reads the buffer as unsigned char, so it suits 8-bit volumes.
    return static_cast<const unsigned char*>(volume.ConstData())[x + y * dims[0] + z * dims[0] * dims[1]];
}

TEST(Image3d, CreatesEmptyVolumesOfThreeVoxelTypes)
{
    for (const std::type_info* type : {&typeid(unsigned char), &typeid(unsigned short), &typeid(float)}) {
        auto volume = Image3d::Create(*type);
        EXPECT_EQ(volume->PixelType(), *type);
        EXPECT_FALSE(volume->IsLoaded());
        EXPECT_EQ(volume->GetVoxelCount(), 0u);
        EXPECT_EQ(volume->Data(), nullptr);
        EXPECT_EQ(volume->GetName(), "");
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(volume->GetDimension(axis), 0u);
            EXPECT_EQ(volume->GetSpacingComponent(axis), 0.0f);
        }
    }
    // Every other type, signed 8- and 16-bit ones included, is refused with the same text.
    for (const std::type_info* type : {&typeid(int), &typeid(double), &typeid(char), &typeid(short)})
        EXPECT_EQ(ThrownText<std::exception>([&] { Image3d::Create(*type); }), "Pixel type not supported") << type->name();
}

TEST(Image3d, ResizeKeepsVoxelsAndClearEmpties)
{
    auto volume = CountingVolume(2, 3, 4, 25.0f);
    EXPECT_TRUE(volume->IsLoaded());
    EXPECT_EQ(volume->GetVoxelCount(), 24u);
    void* buffer = volume->Data();

    const unsigned sameCount[3] = {4, 3, 2};
    const float spacing[3] = {1.0f, 2.0f, 3.0f};
    volume->Resize(sameCount, spacing);
    // 2x3x4 and 4x3x2 both hold 24 voxels, so the buffer is reused and its bytes stay in order,
    // only reread in the new shape.
    EXPECT_EQ(volume->Data(), buffer) << "no reallocation for the same voxel count";
    EXPECT_EQ(VoxelAt(*volume, 1, 0, 0), 1);
    const unsigned char lastVoxel = static_cast<unsigned char>(1 + 10 * 2 + 100 * 3);
    // Voxel (3,2,1) of the 4x3x2 shape is linear index 3 + 2*4 + 1*12 = 23, the last voxel, which
    // the 2x3x4 fill wrote as (1,2,3): 1 + 20 + 300 = 321, stored as 65.
    EXPECT_EQ(VoxelAt(*volume, 3, 2, 1), lastVoxel);
    EXPECT_EQ(volume->GetSpacingComponent(2), 3.0f);

    const unsigned larger[3] = {4, 3, 3};
    volume->Resize(larger, spacing);
    EXPECT_EQ(VoxelAt(*volume, 3, 2, 1), lastVoxel);
    // Growing to 36 voxels keeps the first 24 in place; the twelve new ones in slice 2 read 0.
    EXPECT_EQ(VoxelAt(*volume, 3, 2, 2), 0) << "added voxels are 0";

    const unsigned tooLarge[3] = {4000000000u, 4000000000u, 4000000000u};
    // The voxel count overflows, so Resize throws and keeps the old shape.
    EXPECT_EQ(ThrownText<std::exception>([&] { volume->Resize(tooLarge, spacing); }), "Image dimensions are too large.");
    EXPECT_EQ(volume->GetDimension(2), 3u) << "a refused size changes nothing";

    volume->SetName("/some/where");
    // Clear also drops the name, spacing and buffer, returning to the state Create gives.
    volume->Clear();
    EXPECT_FALSE(volume->IsLoaded());
    EXPECT_EQ(volume->GetVoxelCount(), 0u);
    EXPECT_EQ(volume->Data(), nullptr);
    EXPECT_EQ(volume->GetName(), "");
    EXPECT_EQ(volume->GetDimension(0), 0u);
    EXPECT_EQ(volume->GetSpacingComponent(0), 0.0f);
}

TEST(Image3d, VoxelsAddedAfterAShrinkAreZero)
{
    struct Case
    {
        const std::type_info& type;
        std::size_t voxelSize;
    };
    const Case cases[] = {{typeid(unsigned char), 1}, {typeid(unsigned short), 2}, {typeid(float), 4}};
    const float spacing[3] = {1, 1, 1};
    const unsigned eightSlices[3] = {8, 8, 8};
    const unsigned oneSlice[3] = {8, 8, 1};
    const unsigned threeSlices[3] = {8, 8, 3};
    for (const Case& c : cases) {
        auto volume = Image3d::Create(c.type);
        volume->Resize(eightSlices, spacing);
        const std::size_t sliceBytes = 64 * c.voxelSize;
        std::memset(volume->Data(), 0x5a, 8 * sliceBytes);

        // Shrinking to one slice and growing back to three must zero slices 1 and 2 even though
        // the storage held 0x5a there before.
        volume->Resize(oneSlice, spacing);
        volume->Resize(threeSlices, spacing);
        std::string bytes(static_cast<const char*>(volume->ConstData()), 3 * sliceBytes);
        EXPECT_EQ(bytes.substr(0, sliceBytes), std::string(sliceBytes, 0x5a)) << c.type.name() << ": kept voxels stay";
        EXPECT_EQ(bytes.substr(sliceBytes), std::string(2 * sliceBytes, '\0')) << c.type.name() << ": added voxels are 0";
    }
}

TEST(Image3d, SampleAtTakesTheNearestVoxelClampedToTheVolume)
{
    auto empty = Image3d::Create(typeid(float));
    // An empty volume samples as 0 instead of reading through a null buffer.
    EXPECT_EQ(empty->SampleAt(0, 0, 0), 0.0f);

    auto volume = CountingVolume(5, 4, 3, 25.0f);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float position;
        unsigned index[3];
    };
    // With spacing 25 a position maps to position/25 rounded to nearest, with 1.5 going to 2: 37.4
    // gives 1, 37.5 gives 2, 62.4 gives 2. Results clamp per axis to 0..4, 0..3 and 0..2, so 99.9
    // (3.996) gives 4 on x but 3 on y and 2 on z; negatives, -inf and NaN give 0, huge values and
    // +inf the last voxel.
    const Case cases[] = {
        {37.4f, {1, 1, 1}}, {37.5f, {2, 2, 2}},  {-12.0f, {0, 0, 0}}, {-1e30f, {0, 0, 0}},
        {1e30f, {4, 3, 2}}, {inf, {4, 3, 2}},    {-inf, {0, 0, 0}},   {nan, {0, 0, 0}},
        {99.9f, {4, 3, 2}}, {62.4f, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(volume->SampleAt(c.position, 0, 0), VoxelAt(*volume, c.index[0], 0, 0)) << c.position;
        EXPECT_EQ(volume->SampleAt(0, c.position, 0), VoxelAt(*volume, 0, c.index[1], 0)) << c.position;
        EXPECT_EQ(volume->SampleAt(0, 0, c.position), VoxelAt(*volume, 0, 0, c.index[2])) << c.position;
    }

    auto wide = Image3d::Create(typeid(unsigned short));
    const unsigned dims[3] = {1, 1, 1};
    const float spacing[3] = {1, 1, 1};
    wide->Resize(dims, spacing);
    *static_cast<unsigned short*>(wide->Data()) = 60000;
    // 60000 would read as negative if the voxel were taken as signed short.
    EXPECT_EQ(wide->SampleAt(0, 0, 0), 60000.0f) << "16-bit voxels are unsigned";
}

TEST(Image3d, SubsampleTakesEveryStepthVoxelFromTheMiddleOfEachStep)
{
    auto volume = CountingVolume(10, 10, 10, 2.0f);
    auto out = Image3d::Create(typeid(unsigned char));
    // 10/4 leaves 2 voxels per axis, taken at 2 and 6 (step/2 + i*step), and the spacing grows
    // from 2 to 8.
    volume->Subsample(4, out.get(), false);
    ASSERT_EQ(out->GetVoxelCount(), 8u);
    EXPECT_EQ(out->GetDimension(0), 2u);
    EXPECT_EQ(out->GetSpacingComponent(1), 8.0f);
    for (unsigned z = 0; z < 2; ++z)
        for (unsigned y = 0; y < 2; ++y)
            for (unsigned x = 0; x < 2; ++x)
                EXPECT_EQ(VoxelAt(*out, x, y, z), VoxelAt(*volume, 2 + 4 * x, 2 + 4 * y, 2 + 4 * z));

    volume->Subsample(1, out.get(), false);
    ASSERT_EQ(out->GetVoxelCount(), 1000u);
    EXPECT_EQ(std::memcmp(out->ConstData(), volume->ConstData(), 1000), 0);

    // A step longer than every axis gives a 0x0x0 result that still counts as loaded.
    volume->Subsample(11, out.get(), false);
    EXPECT_EQ(out->GetVoxelCount(), 0u);
    EXPECT_EQ(out->GetDimension(2), 0u);
    EXPECT_TRUE(out->IsLoaded());
}

TEST(Image3d, SubsampleSmoothsOnly8BitVolumes)
{
    auto volume = CountingVolume(9, 8, 7);
    auto smoothed = Image3d::Create(typeid(unsigned char));
    // With smoothing the step also serves as the Gaussian scale, and the kept voxels are picked
    // from the filtered volume.
    volume->Subsample(2, smoothed.get(), true);
    std::vector<unsigned char> filtered;
    GaussianFilter3d(static_cast<const unsigned char*>(volume->ConstData()), volume->GetDimensions(), &filtered, 2);
    ASSERT_EQ(smoothed->GetVoxelCount(), 4u * 4 * 3);
    // 9x8x7 at step 2 keeps 4x4x3; output (3,2,1) comes from filtered (1+2*3, 1+2*2, 1+2*1) =
    // (7,5,3), indexed with strides 9 and 9*8 = 72.
    EXPECT_EQ(VoxelAt(*smoothed, 0, 0, 0), filtered[1 + 1 * 9 + 1 * 72]);
    EXPECT_EQ(VoxelAt(*smoothed, 3, 2, 1), filtered[7 + 5 * 9 + 3 * 72]);
    // Step 3 is not an accepted Gaussian scale, so smoothing refuses it.
    EXPECT_EQ(ThrownText<std::exception>([&] { volume->Subsample(3, smoothed.get(), true); }), "Unsupported scale.");

    auto wide = Image3d::Create(typeid(unsigned short));
    const unsigned dims[3] = {6, 6, 6};
    const float spacing[3] = {1, 1, 1};
    wide->Resize(dims, spacing);
    auto* voxels = static_cast<unsigned short*>(wide->Data());
    for (std::size_t i = 0; i < wide->GetVoxelCount(); ++i)
        voxels[i] = static_cast<unsigned short>(i * 997);
    auto plain = Image3d::Create(typeid(unsigned short));
    auto gaussian = Image3d::Create(typeid(unsigned short));
    wide->Subsample(2, plain.get(), false);
    wide->Subsample(2, gaussian.get(), true);
    ASSERT_EQ(plain->GetVoxelCount(), 27u);
    // For 16-bit voxels the smoothing flag changes nothing: both results are byte-identical.
    EXPECT_EQ(std::memcmp(plain->ConstData(), gaussian->ConstData(), 27 * 2), 0);
}

TEST(Image3d, SubsampleAndDownsampleRefuseWhatTheyCannotDo)
{
    auto volume = CountingVolume(4, 4, 4);
    auto wide = Image3d::Create(typeid(unsigned short));
    auto empty = Image3d::Create(typeid(unsigned char));
    const std::string mismatch = "Subsample failed.  Input and output images must have the same bit depth.";
    EXPECT_EQ(ThrownText<std::exception>([&] { volume->Subsample(2, wide.get(), false); }), mismatch);
    // A refused subsample leaves the output unloaded.
    EXPECT_FALSE(wide->IsLoaded());
    // Downsample reports a type mismatch with the same Subsample text.
    EXPECT_EQ(ThrownText<std::exception>([&] { wide->Downsample(volume.get()); }), mismatch);
    EXPECT_EQ(ThrownText<std::exception>([&] { volume->Subsample(0, empty.get(), false); }),
              "Subsample failed.  The step must be at least 1.");
    EXPECT_EQ(ThrownText<std::exception>([&] { empty->Subsample(2, volume.get(), false); }),
              "Subsample failed.  The input image is empty.");
    EXPECT_EQ(ThrownText<std::exception>([&] { volume->Subsample(2, volume.get(), false); }),
              "Subsample failed.  Input and output images must differ.");
    EXPECT_EQ(ThrownText<std::exception>([&] { volume->Downsample(empty.get()); }), "Downsample failed.  The input image is empty.");
    const unsigned flat[3] = {4, 0, 4};
    const float spacing[3] = {1, 1, 1};
    empty->Resize(flat, spacing);
    // The output's own dimensions set the downsampled shape, so a zero one is refused.
    EXPECT_EQ(ThrownText<std::exception>([&] { empty->Downsample(volume.get()); }),
              "Downsample failed.  The output image has a dimension of 0.");
}

TEST(Image3d, DownsampleTakesTheLowerNeighbourInFixedPoint)
{
    auto line = Image3d::Create(typeid(float));
    const unsigned hundred[3] = {100, 1, 1};
    const float spacing[3] = {1, 1, 1};
    line->Resize(hundred, spacing);
    auto* voxels = static_cast<float*>(line->Data());
    for (int i = 0; i < 100; ++i)
        voxels[i] = static_cast<float>(i);

    auto shrunk = Image3d::Create(typeid(float));
    const unsigned thirty[3] = {30, 1, 1};
    shrunk->Resize(thirty, spacing);
    shrunk->Downsample(line.get());
    const auto* sampled = static_cast<const float*>(shrunk->ConstData());
    // Output i takes input floor(i*step) with the 100/30 step held in fixed point; the truncated
    // step puts i = 3 just below 10, giving 9, and i = 29 at 96.
    const float expected[] = {0, 3, 6, 9, 13, 16, 19, 23, 26, 29};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(sampled[i], expected[i]) << i;
    EXPECT_EQ(sampled[29], 96.0f);

    auto grown = Image3d::Create(typeid(float));
    grown->Resize(hundred, spacing);
    grown->Downsample(shrunk.get());
    const auto* repeated = static_cast<const float*>(grown->ConstData());
    std::vector<int> runs;
    for (int i = 0; i < 100; ++i) {
        // A new run starts whenever a value differs from the one before; all 30 sampled values
        // differ, so there must be exactly 30 runs.
        if (i == 0 || repeated[i] != repeated[i - 1])
            runs.push_back(0);
        ++runs.back();
        // Growing 30 to 100 repeats input floor(i*30/100), e.g. i = 9 gives 2 and i = 10 gives 3,
        // so each input covers 3 or 4 outputs.
        EXPECT_EQ(repeated[i], sampled[std::min(i * 30 / 100, 29)]) << i;
    }
    EXPECT_EQ(runs.size(), 30u);
    for (int run : runs)
        EXPECT_TRUE(run == 3 || run == 4) << run;
}

TEST(Image3d, DownsampleHandlesAxesLongerThan16Bits)
{
    // Past 65536 voxels a 32-bit 16.16 accumulator wraps back to the start.
    auto line = Image3d::Create(typeid(unsigned char));
    const unsigned dims[3] = {70000, 1, 1};
    const float spacing[3] = {1, 1, 1};
    line->Resize(dims, spacing);
    static_cast<unsigned char*>(line->Data())[69999] = 7;
    auto copy = Image3d::Create(typeid(unsigned char));
    copy->Resize(dims, spacing);
    copy->Downsample(line.get());
    // Only the last voxel is nonzero; an index that wrapped past 65536 would land near the start
    // and read 0.
    EXPECT_EQ(static_cast<const unsigned char*>(copy->ConstData())[69999], 7);
}

TEST(Image3d, SubsampleAndDownsampleCacheTheirResultsInFiles)
{
    TemporaryFolder folder;
    auto volume = CountingVolume(8, 8, 8);
    std::string name = (folder / "Atlas_Coronal").string();
    volume->SetName(name.c_str());
    auto out = Image3d::Create(typeid(unsigned char));
    volume->Subsample(4, out.get(), false);
    // Subsample stores its result in a file named after the input plus _d and the step.
    std::string cached = ReadWholeFile(name + "_d4");
    ASSERT_EQ(cached.size(), 8u);
    EXPECT_EQ(std::memcmp(cached.data(), out->ConstData(), 8), 0);

    folder.Write("Atlas_Coronal_d4", "ABCDEFGH");
    volume->Subsample(4, out.get(), false);
    // A cache file of the expected size is read instead of computing; its eighth byte is voxel
    // (1,1,1) of the 2x2x2 result.
    EXPECT_EQ(VoxelAt(*out, 1, 1, 1), 'H') << "read from the cache";

    folder.Write("Atlas_Coronal_d4", "short");
    volume->Subsample(4, out.get(), false);
    // A cache file of the wrong size is ignored, the voxel recomputed from (2+4, 2+4, 2+4) =
    // (6,6,6), and the file rewritten.
    EXPECT_EQ(VoxelAt(*out, 1, 1, 1), VoxelAt(*volume, 6, 6, 6)) << "a bad cache is recomputed";
    EXPECT_EQ(ReadWholeFile(name + "_d4").size(), 8u) << "and written again";

    auto grid = Image3d::Create(typeid(unsigned char));
    const unsigned dims[3] = {2, 2, 2};
    const float spacing[3] = {4, 4, 4};
    grid->Resize(dims, spacing);
    std::string gridName = (folder / "Annotation_Grid").string();
    grid->SetName(gridName.c_str());
    grid->Downsample(volume.get());
    // Downsample caches under the output's own name with no suffix.
    EXPECT_EQ(ReadWholeFile(gridName), std::string(static_cast<const char*>(grid->ConstData()), 8));
    folder.Write("Annotation_Grid", "12345678");
    grid->Downsample(volume.get());
    EXPECT_EQ(VoxelAt(*grid, 0, 0, 0), '1');
    folder.Write("Annotation_Grid", "1234");
    grid->Downsample(volume.get());
    EXPECT_EQ(grid->GetVoxelCount(), 8u);
    // The 4-byte file is rejected and the grid recomputed; 8 voxels onto 2 maps output 1 to input
    // 4 on each axis.
    EXPECT_EQ(VoxelAt(*grid, 1, 1, 1), VoxelAt(*volume, 4, 4, 4));
}

TEST(Image3d, InvertSubtractsFrom255InTheVoxelType)
{
    const unsigned one[3] = {1, 1, 1};
    const float spacing[3] = {1, 1, 1};
    auto bytes = Image3d::Create(typeid(unsigned char));
    bytes->Resize(one, spacing);
    bytes->Invert();
    EXPECT_EQ(*static_cast<unsigned char*>(bytes->Data()), 255);

    auto shorts = Image3d::Create(typeid(unsigned short));
    shorts->Resize(one, spacing);
    *static_cast<unsigned short*>(shorts->Data()) = 300;
    shorts->Invert();
    // 255 - 300 wraps in unsigned short to 65536 - 45 = 65491, while float keeps the sign and
    // gives -45.
    EXPECT_EQ(*static_cast<unsigned short*>(shorts->Data()), 65491);

    auto floats = Image3d::Create(typeid(float));
    floats->Resize(one, spacing);
    *static_cast<float*>(floats->Data()) = 300.0f;
    floats->Invert();
    EXPECT_EQ(*static_cast<float*>(floats->Data()), -45.0f);
}

}
