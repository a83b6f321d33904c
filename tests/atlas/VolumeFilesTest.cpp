/*
 * Exercises the file input and output of Image3d volumes: raw reads and writes done in passes of
 * slices, MetaImage headers, JPEG slice import and JPEG slice stacks. Fixture scripts build the
 * input files and decode the written ones, so most expectations compare whole byte strings against
 * a source outside Image3d. RecordingProgress takes the place of the task progress so a test can
 * count passes, collect reported percentages, slow each pass down or cancel at a chosen pass.
 */
#include "atlas/Image3d.h"
#include "core/TaskProgress.h"

#include "support/ThrownText.h"
#include "support/Fixtures.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Counts the passes of an operation (it asks for cancellation once per
// pass), records the progress it reports, and can cancel at a given pass
// or make each pass slow.
class RecordingProgress : public TaskProgress
{
public:
    // cancelAtPass 0 never cancels, and passMilliseconds 0 adds no delay.
    explicit RecordingProgress(int cancelAtPass = 0, int passMilliseconds = 0)
        : TaskProgress(1), cancelAtPass(cancelAtPass), passMilliseconds(passMilliseconds)
    {
    }

    // Every call counts as one pass, so passes ends equal to the number of cancellation checks the
    // operation made. With cancelAtPass 3, the first two checks return false and the third and any
    // later ones return true.
    bool IsCancelled() override
    {
        ++passes;
        if (passMilliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(passMilliseconds));
        return cancelAtPass > 0 && passes >= cancelAtPass;
    }

    // Records the value and then forwards it, so the base class still sees every report.
    int SetProgress(float percent) override
    {
        reported.push_back(percent);
        return TaskProgress::SetProgress(percent);
    }

    int passes = 0;
    std::vector<float> reported;

private:
    int cancelAtPass;
    int passMilliseconds;
};

// 25 units on every axis, so a world coordinate of 25 * n samples voxel n in the tests below.
const float kSpacing[3] = {25.0f, 25.0f, 25.0f};

// A volume with no voxels gives an empty string without reading its buffer. Otherwise the result
// is voxelCount * voxelSize bytes from ConstData.
std::string Contents(const Image3d& volume, std::size_t voxelSize)
{
    if (volume.GetVoxelCount() == 0)
        return "";
    return std::string(static_cast<const char*>(volume.ConstData()), volume.GetVoxelCount() * voxelSize);
}

std::string MakeRaw(const TemporaryFolder& folder, const std::string& type, const unsigned dims[3])
{
    std::string path = (folder / (type + ".raw")).string();
    // EXPECT rather than ASSERT, so the path is still returned after a script failure and the
    // later comparisons report it.
    EXPECT_EQ(RunFixtureScript("raw_volume.py", {path, type, std::to_string(dims[0]), std::to_string(dims[1]),
                                                 std::to_string(dims[2])}),
              0);
    return path;
}

TEST(VolumeFiles, ReadRawReadsEveryVoxelInPassesOfEightSlices)
{
    TemporaryFolder folder;
    struct Case
    {
        std::string type;
        const std::type_info& pixelType;
        std::size_t voxelSize;
        unsigned dims[3];
        int passes;
        float voxel213;
    };
    // passes is the slice count divided by eight, rounded up: 10 slices give 2, 5 give 1, 17 give
    // 3. SampleAt(50, 25, 75) divided by the spacing of 25 is voxel (2, 1, 3). For the integer
    // types the expected value is x + 16y + 37z = 2 + 16 + 111 = 129.
    const Case cases[] = {
        {"uint8", typeid(unsigned char), 1, {7, 5, 10}, 2, 2 + 16 + 37 * 3},
        {"uint16", typeid(unsigned short), 2, {300, 3, 5}, 1, 2 + 16 + 37 * 3},
        {"float32", typeid(float), 4, {3, 2, 17}, 3, 1.0f - 3.0f + 3000.75f},
    };
    for (const Case& c : cases) {
        std::string path = MakeRaw(folder, c.type, c.dims);
        auto volume = Image3d::Create(c.pixelType);
        RecordingProgress progress;
        ASSERT_TRUE(volume->ReadRaw(path.c_str(), c.dims, kSpacing, false, &progress)) << c.type;
        EXPECT_TRUE(volume->IsLoaded());
        EXPECT_EQ(progress.passes, c.passes) << c.type;
        EXPECT_EQ(Contents(*volume, c.voxelSize), ReadWholeFile(path)) << c.type;
        EXPECT_EQ(volume->SampleAt(50, 25, 75), c.voxel213) << c.type;
        EXPECT_EQ(volume->GetSpacingComponent(1), 25.0f);
    }
    // The last voxel of the 300 x 5 x 60 volume is (299, 4, 59): 299 + 64 + 2183 = 2546. A read
    // that kept only one byte per voxel would give a different value.
    const unsigned large[3] = {300, 5, 60};
    std::string path = MakeRaw(folder, "uint16", large);
    auto volume = Image3d::Create(typeid(unsigned short));
    ASSERT_TRUE(volume->ReadRaw(path.c_str(), large, kSpacing, false, nullptr));
    EXPECT_EQ(volume->SampleAt(299 * 25, 4 * 25, 59 * 25), 299 + 16 * 4 + 37 * 59) << "16-bit values above 255";
}

TEST(VolumeFiles, ReadRawFailsQuietlyOnMissingShortOrImpossibleFiles)
{
    TemporaryFolder folder;
    const unsigned dims[3] = {4, 4, 4};
    std::string path = MakeRaw(folder, "uint8", dims);
    auto volume = Image3d::Create(typeid(unsigned char));

    EXPECT_FALSE(volume->ReadRaw((folder / "missing.raw").c_str(), dims, kSpacing, false, nullptr));
    EXPECT_FALSE(volume->IsLoaded());
    EXPECT_FALSE(volume->ReadRaw(folder.Path().c_str(), dims, kSpacing, false, nullptr)) << "a folder";

    // A 4 x 4 x 4 uint8 file needs 64 bytes; at 63 bytes it is one byte short.
    fs::resize_file(path, 63);
    // Resizing first gives the volume these dimensions, so the check below shows that a failed
    // read keeps them.
    volume->Resize(dims, kSpacing);
    EXPECT_FALSE(volume->ReadRaw(path.c_str(), dims, kSpacing, false, nullptr));
    EXPECT_FALSE(volume->IsLoaded());
    EXPECT_EQ(volume->GetDimension(2), 4u) << "the dimensions of the failed file stay";

    // A header that claims a huge volume over a small file is refused before
    // anything is allocated.
    const unsigned huge[3] = {60000, 60000, 60000};
    // 60000 cubed is about 2.16e14 bytes, far beyond the 63-byte file, so the read must fail
    // without allocating.
    EXPECT_FALSE(volume->ReadRaw(path.c_str(), huge, kSpacing, false, nullptr));
    EXPECT_EQ(volume->GetVoxelCount(), 0u);
    // 4e9 cubed is 6.4e28, which overflows a 64-bit voxel count; the read must still be refused.
    const unsigned overflowing[3] = {4000000000u, 4000000000u, 4000000000u};
    EXPECT_FALSE(volume->ReadRaw(path.c_str(), overflowing, kSpacing, false, nullptr));
    EXPECT_FALSE(volume->IsLoaded());

    // At 70 bytes the file holds six bytes beyond the 64 the volume needs.
    fs::resize_file(path, 70);
    EXPECT_TRUE(volume->ReadRaw(path.c_str(), dims, kSpacing, false, nullptr)) << "bytes after the volume are ignored";
    EXPECT_EQ(volume->GetVoxelCount(), 64u);
}

TEST(VolumeFiles, ReReadingWithAnotherSizeHoldsOnlyTheNewFile)
{
    TemporaryFolder folder;
    const unsigned large[3] = {9, 8, 7};
    const unsigned small[3] = {3, 2, 5};
    std::string largePath = MakeRaw(folder, "uint16", large);
    std::string smallPath = (folder / "small.raw").string();
    ASSERT_EQ(RunFixtureScript("raw_volume.py", {smallPath, "uint16", "3", "2", "5"}), 0);

    auto volume = Image3d::Create(typeid(unsigned short));
    // Alternates the 9 x 8 x 7 file (504 voxels, 1008 bytes) and the 3 x 2 x 5 file (30 voxels, 60
    // bytes), so each read follows one of the other size.
    for (const std::string* path : {&largePath, &smallPath, &largePath, &smallPath}) {
        const unsigned* dims = path == &largePath ? large : small;
        ASSERT_TRUE(volume->ReadRaw(path->c_str(), dims, kSpacing, false, nullptr)) << *path;
        EXPECT_EQ(Contents(*volume, 2), ReadWholeFile(*path)) << *path;
    }

    // The buffer still has room for the large volume: growing into that room
    // must not bring its old voxels back.
    volume->Resize(large, kSpacing);
    // After resizing to the large size, the first 60 bytes must be the small file and the
    // remaining 948 bytes must be zero.
    std::string grown = Contents(*volume, 2);
    std::string smallFile = ReadWholeFile(smallPath);
    EXPECT_EQ(grown.substr(0, smallFile.size()), smallFile);
    EXPECT_EQ(grown.substr(smallFile.size()), std::string(grown.size() - smallFile.size(), '\0'));

    // After Clear, a new Resize must also start from zeros.
    volume->Clear();
    volume->Resize(small, kSpacing);
    EXPECT_EQ(Contents(*volume, 2), std::string(smallFile.size(), '\0')) << "a cleared volume starts out zero";
}

TEST(VolumeFiles, ReadRawInvertsWhenAsked)
{
    TemporaryFolder folder;
    // The two bytes are 0 and 200; inverting gives 255 minus each value: 255 and 55.
    std::string path = folder.Write("two.raw", std::string("\x00\xc8", 2)).string();
    const unsigned dims[3] = {2, 1, 1};
    auto volume = Image3d::Create(typeid(unsigned char));
    ASSERT_TRUE(volume->ReadRaw(path.c_str(), dims, kSpacing, true, nullptr));
    EXPECT_EQ(Contents(*volume, 1), "\xff\x37");
}

TEST(VolumeFiles, ACancelledReadLeavesNoVoxelsAndNothingLoaded)
{
    TemporaryFolder folder;
    const unsigned dims[3] = {6, 5, 20};
    std::string path = MakeRaw(folder, "uint8", dims);
    // 20 slices take three passes of eight, so this cancels at each of the three checks in turn.
    for (int cancelAt : {1, 2, 3}) {
        auto volume = Image3d::Create(typeid(unsigned char));
        // Resizing before the read means a buffer already exists. The checks below require it to
        // be gone after the cancel, with the dimensions kept and sampling returning 0.
        volume->Resize(dims, kSpacing);
        RecordingProgress progress(cancelAt);
        EXPECT_FALSE(volume->ReadRaw(path.c_str(), dims, kSpacing, false, &progress)) << cancelAt;
        EXPECT_FALSE(volume->IsLoaded()) << cancelAt;
        EXPECT_EQ(volume->GetVoxelCount(), 0u) << cancelAt;
        EXPECT_EQ(volume->Data(), nullptr);
        EXPECT_EQ(volume->GetDimension(2), 20u);
        EXPECT_EQ(volume->SampleAt(0, 0, 0), 0.0f);
    }
}

TEST(VolumeFiles, ProgressIsReportedAtMostEveryTenthOfASecond)
{
    TemporaryFolder folder;
    const unsigned dims[3] = {4, 4, 24};
    std::string path = MakeRaw(folder, "uint8", dims);
    auto volume = Image3d::Create(typeid(unsigned char));
    // 24 slices take three passes, and each check here sleeps 150 ms. The first report is 16 of 24
    // slices, 100 * 16 / 24, about 66.67; the second is 100.
    RecordingProgress slow(0, 150);
    ASSERT_TRUE(volume->ReadRaw(path.c_str(), dims, kSpacing, false, &slow));
    ASSERT_EQ(slow.reported.size(), 2u) << "none before the first pass, then one before each later pass";
    EXPECT_FLOAT_EQ(slow.reported[0], 100.0f * 16 / 24);
    EXPECT_FLOAT_EQ(slow.reported[1], 100.0f);

    // Without a delay the whole read takes three passes and reports no progress at all.
    RecordingProgress fast;
    ASSERT_TRUE(volume->ReadRaw(path.c_str(), dims, kSpacing, false, &fast));
    EXPECT_TRUE(fast.reported.empty());
    EXPECT_EQ(fast.passes, 3);
}

TEST(VolumeFiles, WriteRawWritesTheVoxelsInPassesOfTwoSlices)
{
    TemporaryFolder folder;
    auto volume = Image3d::Create(typeid(float));
    const unsigned dims[3] = {5, 4, 3};
    // 5 x 4 x 3 float voxels with value 1.5 * i - 7 at index i. The three slices written in passes
    // of two give 2 passes.
    volume->Resize(dims, kSpacing);
    auto* voxels = static_cast<float*>(volume->Data());
    for (std::size_t i = 0; i < volume->GetVoxelCount(); ++i)
        voxels[i] = static_cast<float>(i) * 1.5f - 7.0f;
    // The existing file is longer than nothing. Matching Contents exactly below shows it is
    // replaced, with no old bytes left at its end.
    std::string path = folder.Write("out.raw", "old content that is longer than nothing").string();
    RecordingProgress progress;
    ASSERT_TRUE(volume->WriteRaw(path.c_str(), &progress));
    EXPECT_EQ(progress.passes, 2);
    EXPECT_EQ(ReadWholeFile(path), Contents(*volume, 4));

    auto back = Image3d::Create(typeid(float));
    ASSERT_TRUE(back->ReadRaw(path.c_str(), dims, kSpacing, false, nullptr));
    // World (25, 50, 50) is voxel (1, 2, 2), index 1 + 2 * 5 + 2 * 20 = 51, so the value is 51 *
    // 1.5 - 7 = 69.5.
    EXPECT_EQ(back->SampleAt(25, 50, 50), 1 * 1.5f + 2 * 5 * 1.5f + 2 * 20 * 1.5f - 7.0f);

    auto unloaded = Image3d::Create(typeid(float));
    RecordingProgress cancelAll(1);
    // Cancelling at the first check leaves this volume unloaded, so writing it must throw.
    unloaded->ReadRaw(path.c_str(), dims, kSpacing, false, &cancelAll);
    EXPECT_EQ(ThrownText<std::exception>([&] { unloaded->WriteRaw(path.c_str(), nullptr); }), "Image is not loaded.");

    // The file written above exists before the first cancelled write; after each cancel no file
    // may remain at the path.
    for (int cancelAt : {1, 2}) {
        RecordingProgress cancelling(cancelAt);
        EXPECT_FALSE(volume->WriteRaw(path.c_str(), &cancelling));
        EXPECT_FALSE(fs::exists(path)) << "a cancelled write leaves no partial file";
    }

    std::string nowhere = (folder / "no" / "such" / "folder.raw").string();
    EXPECT_EQ(ThrownText<std::exception>([&] { volume->WriteRaw(nowhere.c_str(), nullptr); }),
              "Could not create image file for writing: " + nowhere +
                  ".Please make sure this path exists and you have write permissions.");

}

// Run in a child process, whose file-size limit stands in for a full disk:
// 0 when the write fails with the free-space sentence and leaves no file.
int WriteBeyondTheFileSizeLimit(const std::string& path)
{
    // The limit is 1 MiB, while the volume is 1024 * 512 * 5 voxels * 2 bytes = 5,242,880 bytes,
    // which is 5 MiB. That matches the 5 MB named in the expected message.
    rlimit limit = {1 << 20, 1 << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    auto volume = Image3d::Create(typeid(unsigned short));
    const unsigned dims[3] = {1024, 512, 5};
    volume->Resize(dims, kSpacing);
    std::string error = ThrownText<std::exception>([&] { volume->WriteRaw(path.c_str(), nullptr); });
    // Printing the message lets a failing run show what was actually thrown.
    std::fprintf(stderr, "%s", error.c_str());
    // Exit code 1 means the message differs and 2 means a file was left behind.
    if (error != "Could not write image file: " + path + ".Please make sure you have 5 MB of free space.")
        return 1;
    return fs::exists(path) ? 2 : 0;
}

TEST(VolumeFiles, AFailedWriteDeletesTheFileAndNamesTheSpaceNeeded)
{
    TemporaryFolder folder;
    std::string path = (folder / "full.raw").string();
    // EXPECT_EXIT runs the body in a child process, so the file-size limit never reaches the test
    // process. _Exit ends the child with the returned code without running destructors or exit
    // handlers.
    EXPECT_EXIT(std::_Exit(WriteBeyondTheFileSizeLimit(path)), testing::ExitedWithCode(0), "");
}

TEST(VolumeFiles, MetaImageHeadersSizeTheVolume)
{
    const std::string header = "ObjectType = Image\nNDims = 3\nDimSize = 10 20 30\nElementSpacing = 25 25 25\n"
                               "ElementType = MET_USHORT\nElementDataFile = density.raw\n";
    // 10 * 20 * 30 = 6000 voxels at 2 bytes each is exactly the 12000 bytes passed, so the header
    // is accepted and the data file name is returned.
    auto wide = Image3d::Create(typeid(unsigned short));
    EXPECT_EQ(wide->ReadMetaImage(header.c_str(), 12000), "density.raw");
    EXPECT_TRUE(wide->IsLoaded());
    EXPECT_EQ(wide->GetVoxelCount(), 6000u);
    EXPECT_EQ(wide->GetDimension(1), 20u);
    EXPECT_EQ(wide->GetSpacingComponent(2), 25.0f);

    struct Case
    {
        std::string text;
        const std::type_info& type;
        std::string result;
    };
    // CRLF line endings check that a trailing carriage return does not spoil the parsed numbers.
    const std::string dims = "DimSize = 2 3 4\r\n";
    const std::string spacing = "ElementSpacing = 0.5 1 2.5\r\n";
    // Each case lists either the data file name expected back, empty when the header names none,
    // or the expected error text. A key must appear with spaces around '=' and in that exact case
    // to be found. MET_SHORT is accepted for 16-bit volumes, and MET_INT and MET_UINT for float
    // volumes. MET_DOUBLE is reported as unsupported even next to a zero dimension. 4e9 cubed is
    // too large to count, while 1e5 cubed bytes is more than the 1000 available.
    const Case cases[] = {
        {header, typeid(unsigned char), "Pixel type found in mhd header file does not match expected pixel type"},
        {dims + spacing + "ElementType = MET_SHORT\r\nElementDataFile = a.raw\r\n", typeid(unsigned short), "a.raw"},
        {dims + "ElementType = MET_INT\n", typeid(float), ""},
        {dims + "ElementType = MET_UINT\n", typeid(float), ""},
        {dims + "ElementType = MET_FLOAT\n", typeid(unsigned short),
         "Pixel type found in mhd header file does not match expected pixel type"},
        {dims + "ElementType = MET_UCHAR\n", typeid(unsigned char), ""},
        {dims + spacing, typeid(unsigned char), "Pixel type not found in mhd header file"},
        {dims + "ElementType=MET_UCHAR\n", typeid(unsigned char), "Pixel type not found in mhd header file"},
        {dims + "elementtype = MET_UCHAR\n", typeid(unsigned char), "Pixel type not found in mhd header file"},
        {"DimSize = 2 0 4\nElementType = MET_UCHAR\n", typeid(unsigned char), "Invalid image dimension"},
        {"DimSize = 2 3\nElementType = MET_UCHAR\n", typeid(unsigned char), "Invalid image dimension"},
        {"DimSize = 2 x 4\nElementType = MET_UCHAR\n", typeid(unsigned char), "Invalid image dimension"},
        {"DimSize = -2 3 4\nElementType = MET_UCHAR\n", typeid(unsigned char), "Invalid image dimension"},
        {"ElementSpacing = 1 0 1\nElementType = MET_UCHAR\n", typeid(unsigned char), "Invalid pixel spacing"},
        {"ElementSpacing = 1 nan 1\nElementType = MET_UCHAR\n", typeid(unsigned char), "Invalid pixel spacing"},
        {"ElementType = MET_DOUBLE\n", typeid(float), "Unsupported pixel type"},
        {"ElementType = MET_DOUBLE\nDimSize = 0 1 1\n", typeid(float), "Unsupported pixel type"},
        {"DimSize = 4000000000 4000000000 4000000000\nElementType = MET_UCHAR\n", typeid(unsigned char),
         "Image dimensions are too large."},
        {"DimSize = 100000 100000 100000\nElementType = MET_UCHAR\n", typeid(unsigned char),
         "Image data is smaller than the mhd header file states"},
    };
    for (const Case& c : cases) {
        auto volume = Image3d::Create(c.type);
        std::string result = ThrownText<std::exception>([&] { EXPECT_EQ(volume->ReadMetaImage(c.text.c_str(), 1000), c.result); });
        if (!result.empty()) {
            EXPECT_EQ(result, c.result) << c.text;
            EXPECT_FALSE(volume->IsLoaded()) << c.text;
        }
    }

    auto bytes = Image3d::Create(typeid(unsigned char));
    // 2 * 3 * 4 = 24 one-byte voxels, so 24 bytes is enough and 23 is one short. The spacing's
    // first component, 0.5, is kept.
    EXPECT_EQ(bytes->ReadMetaImage((dims + spacing + "ElementType = MET_UCHAR\n").c_str(), 24), "");
    EXPECT_EQ(bytes->GetVoxelCount(), 24u);
    EXPECT_EQ(bytes->GetSpacingComponent(0), 0.5f);
    EXPECT_EQ(ThrownText<std::exception>([&] { bytes->ReadMetaImage((dims + "ElementType = MET_UCHAR\n").c_str(), 23); }),
              "Image data is smaller than the mhd header file states");
}

class JpegSlices : public testing::Test
{
protected:
    void SetUp() override
    {
        // The script writes four 7 x 5 JPEG slices into AtlasSlices, together with expected.raw
        // holding the voxels they should produce.
        ASSERT_EQ(RunFixtureScript("jpeg_slices.py", {slices.string(), "7", "5", "4"}), 0);
        expected = ReadWholeFile(slices / "expected.raw");
    }

    std::string ErrorOfImport(Image3d* volume)
    {
        // Imports with the fixture's dimensions and returns the thrown text.
        return ThrownText<std::exception>([&] { volume->ImportJpegSlices(slices.c_str(), kDims, kSpacing, nullptr); });
    }

    static constexpr unsigned kDims[3] = {7, 5, 4};
    TemporaryFolder folder;
    fs::path slices = folder / "AtlasSlices";
    std::string expected;
};

TEST_F(JpegSlices, ImportFillsOnePlanePerSlice)
{
    auto volume = Image3d::Create(typeid(unsigned char));
    // The name is set before the import so the check below can show that the import clears it.
    volume->SetName("Atlas_Coronal");
    RecordingProgress progress;
    ASSERT_TRUE(volume->ImportJpegSlices(slices.c_str(), kDims, kSpacing, &progress));
    EXPECT_TRUE(volume->IsLoaded());
    EXPECT_EQ(volume->GetName(), "");
    // One cancellation check per slice: four slices, four passes.
    EXPECT_EQ(progress.passes, 4);
    EXPECT_EQ(Contents(*volume, 1), expected);

    // Cancelling at the third check stops after two planes of 7 * 5 = 35 bytes, so the first 70
    // bytes must match and the volume stays loaded.
    RecordingProgress cancelling(3);
    EXPECT_FALSE(volume->ImportJpegSlices(slices.c_str(), kDims, kSpacing, &cancelling));
    EXPECT_TRUE(volume->IsLoaded()) << "a cancelled import keeps what it read";
    EXPECT_EQ(Contents(*volume, 1).substr(0, 70), expected.substr(0, 70));
}

TEST_F(JpegSlices, ImportStopsAtTheFirstBadSlice)
{
    auto wide = Image3d::Create(typeid(unsigned short));
    EXPECT_EQ(ErrorOfImport(wide.get()), "Only 8-bit images are supported for importing slices");
    EXPECT_FALSE(wide->IsLoaded());

    // Removing the third slice makes the import fail after planes 0 and 1 have been filled.
    fs::remove(slices / "002.jpg");
    auto volume = Image3d::Create(typeid(unsigned char));
    EXPECT_EQ(ErrorOfImport(volume.get()), "Error reading atlas slices at " + slices.string());
    EXPECT_FALSE(volume->IsLoaded());
    EXPECT_EQ(Contents(*volume, 1).substr(0, 70), expected.substr(0, 70)) << "planes 0 and 1 were filled";

    fs::copy_file(slices / "000.jpg", slices / "002.jpg");
    // A width of 8 does not match the 7-pixel-wide slices.
    const unsigned wider[3] = {8, 5, 4};
    EXPECT_EQ(ThrownText<std::exception>([&] { volume->ImportJpegSlices(slices.c_str(), wider, kSpacing, nullptr); }),
              "Unexpected image size.");
    EXPECT_FALSE(volume->IsLoaded());

    fs::remove(slices / "002.jpg");
    ASSERT_EQ(RunFixtureScript("jpeg_images.py", {folder.Path().string()}), 0);
    // The slice count is right again, but the third slice is now a colour JPEG.
    fs::copy_file(folder / "rgb.jpg", slices / "002.jpg");
    EXPECT_EQ(ErrorOfImport(volume.get()), "Unexpected image format.");
}

TEST(VolumeFiles, SliceStacksHoldOneJpegPerXPlaneBehindTheirOffsets)
{
    TemporaryFolder folder;
    auto volume = Image3d::Create(typeid(unsigned char));
    // 2 x 3 x 4 voxels with values 0, 10, ..., 230, one JPEG per x plane.
    const unsigned dims[3] = {2, 3, 4};
    volume->Resize(dims, kSpacing);
    auto* voxels = static_cast<unsigned char*>(volume->Data());
    for (unsigned i = 0; i < 24; ++i)
        voxels[i] = static_cast<unsigned char>(i * 10);
    std::string path = (folder / "stack.jpgs").string();
    ASSERT_TRUE(volume->WriteJpegSliceStack(path.c_str()));

    std::string summary = (folder / "summary").string();
    ASSERT_EQ(RunFixtureScript("read_slice_stack.py", {path, summary}), 0);
    std::ifstream lines(summary);
    long offset[2], end[2];
    int width[2], height[2];
    std::string mode[2];
    for (int x = 0; x < 2; ++x)
        ASSERT_TRUE(lines >> offset[x] >> end[x] >> width[x] >> height[x] >> mode[x]);
    // The first image starts at byte 8, each later one starts where the previous ends, and the
    // last ends at the end of the file.
    EXPECT_EQ(offset[0], 8);
    EXPECT_EQ(offset[1], end[0]) << "the second image starts where the first ends";
    EXPECT_EQ(end[1], static_cast<long>(fs::file_size(path)));
    for (int x = 0; x < 2; ++x) {
        // Each image is y wide (3) and z high (4), in greyscale mode.
        EXPECT_EQ(width[x], 3);
        EXPECT_EQ(height[x], 4);
        EXPECT_EQ(mode[x], "L");
    }
    std::string pixels = ReadWholeFile(summary + ".raw");
    ASSERT_EQ(pixels.size(), 24u);
    for (int x = 0; x < 2; ++x)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(static_cast<unsigned char>(pixels[x * 12 + r * 3 + c]), voxels[x + c * 2 + r * 6], 12)
                    << "image " << x << " column " << c << " row " << r;

    // A missing folder makes the write return false; a 16-bit volume makes it throw.
    EXPECT_FALSE(volume->WriteJpegSliceStack((folder / "missing" / "stack").c_str()));
    auto wide = Image3d::Create(typeid(unsigned short));
    wide->Resize(dims, kSpacing);
    EXPECT_EQ(ThrownText<std::exception>([&] { wide->WriteJpegSliceStack(path.c_str()); }),
              "Only 8-bit images are supported for writing slices");
}

}
