/*
 * Reads NIfTI volumes, both plain and gzipped, from files made by the nifti_volumes.py shared
 * fixture. It compares their dimensions and log2 float form against stored expectations. Damaged
 * inputs, a null stream and tiny streams must make the NiftiReader constructor throw a
 * runtime_error with an exact message. ErrorOf feeds raw bytes through a MemoryStreamRef, so a
 * failure during construction is caught before any voxels are read.
 */
#include "atlas/NiftiReader.h"

#include "core/FileStream.h"
#include "core/MemoryStreamRef.h"

#include "support/SharedFixtures.h"
#include "support/TemporaryFolder.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

class NiftiReaderTest : public ::testing::Test
{
protected:
    static fs::path File(const std::string& name) { return SharedFixtureFolder("nifti_volumes.py", {"{out}"}) / name; }

    // The float form of a file, read through a file stream.
    static std::vector<float> ReadFloats(const std::string& name, std::array<int, 3>* dimensions)
    {
        // The stream is opened in binary mode. The reader reads the dimensions first, so the
        // buffer can be sized before ReadLog2Volume fills it.
        FileStream stream(File(name).c_str(), std::ios::in | std::ios::binary);
        NiftiReader reader(&stream);
        *dimensions = reader.GetDimensions();
        // The first dimension is cast to size_t before the multiplication so the product of the
        // three ints is computed in size_t. For example, 64 * 64 * 32 gives 131072 floats.
        std::vector<float> floats(static_cast<std::size_t>(dimensions->at(0)) * dimensions->at(1) * dimensions->at(2));
        reader.ReadLog2Volume(floats.data());
        return floats;
    }

    static std::string ErrorOf(const std::string& bytes)
    {
        MemoryStreamRef stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        // Constructing the reader alone is enough to hit header and stream errors. The lambda
        // returns the caught message.
        return ThrownText<std::runtime_error>([&] { NiftiReader reader(&stream); });
    }

};


TEST_F(NiftiReaderTest, PlainAndGzippedVolumesGiveNumpysLog2Form)
{
    std::string expectedBytes = ReadWholeFile(File("volume.f32"));
    std::vector<float> expected(expectedBytes.size() / sizeof(float));
    // The raw bytes are copied into floats with memcpy rather than by reinterpreting the string's
    // buffer.
    std::memcpy(expected.data(), expectedBytes.data(), expectedBytes.size());
    // nibabel's own gzip, the gzip command (which names the file in the
    // header), and a header with every optional field.
    for (const char* name : {"volume.nii", "volume.nii.gz", "gzip_command.nii.gz", "optional_fields.nii.gz"}) {
        SCOPED_TRACE(name);
        std::array<int, 3> dimensions{};
        std::vector<float> floats = ReadFloats(name, &dimensions);
        EXPECT_EQ(dimensions, (std::array<int, 3>{5, 4, 3}));
        ASSERT_EQ(floats.size(), expected.size());
        for (std::size_t i = 0; i < floats.size(); ++i)
            EXPECT_NEAR(floats[i], expected[i], 1e-6f * expected[i]) << "voxel " << i;
    }
}

TEST_F(NiftiReaderTest, ScalesByThreeQuartersOfTheLargestLogFromATruncatedOffset)
{
    // Voxels 0, 1, 2, 256 at vox_offset 352.9: logs 0, 0, 1, 8.
    std::array<int, 3> dimensions{};
    std::vector<float> floats = ReadFloats("four_voxels.nii", &dimensions);
    EXPECT_EQ(dimensions, (std::array<int, 3>{1, 1, 4}));
    ASSERT_EQ(floats.size(), 4u);
    // The largest log is 8, and three quarters of it is 6, so each log is divided by 6. Logs 0, 0,
    // 1 and 8 therefore become 0, 0, 1/6 and 4/3. The offset 352.9 is used as 352.
    EXPECT_EQ(floats[0], 0.0f);
    EXPECT_EQ(floats[1], 0.0f);
    EXPECT_NEAR(floats[2], 1.0f / 6.0f, 1e-6f);
    EXPECT_NEAR(floats[3], 4.0f / 3.0f, 1e-6f);

    // Nothing above 1: the largest log is 0, and the form is all zeros.
    std::vector<float> ones = ReadFloats("ones.nii", &dimensions);
    // A largest log of 0 would mean dividing by 0, and the expected result is all zeros instead.
    EXPECT_EQ(ones, std::vector<float>(4, 0.0f));
}

TEST_F(NiftiReaderTest, InflatesDataFarLargerThanItsCompressedForm)
{
    std::array<int, 3> dimensions{};
    std::vector<float> floats = ReadFloats("sparse.nii.gz", &dimensions);
    EXPECT_EQ(dimensions, (std::array<int, 3>{64, 64, 32}));
    std::vector<float> expected(64 * 64 * 32, 0.0f);
    // Voxels are indexed as x + 64*y + 64*64*z, so x varies fastest. The two nonzero voxels carry
    // the same scaled values as the four-voxel file.
    expected[1 + 64 * 2 + 64 * 64 * 3] = 4.0f / 3.0f;
    expected[63 + 64 * 63 + 64 * 64 * 31] = 1.0f / 6.0f;
    ASSERT_EQ(floats.size(), expected.size());
    for (std::size_t i = 0; i < floats.size(); ++i)
        ASSERT_NEAR(floats[i], expected[i], 1e-6f) << "voxel " << i;
}

TEST_F(NiftiReaderTest, DamagedFilesAreRefusedWithTheUsersSentence)
{
    const std::string end = "Unexpected end of I/O stream";
    const std::string header = "Invalid NIfTI header.";
    const std::string gzip = "Error while decompressing gzip stream.";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"short_header.nii", end},
        {"short_voxels.nii", end},
        {"huge_offset.nii", end},
        {"huge_dimensions.nii", end},
        {"gzip_of_short_header.nii.gz", end},
        {"zero_dimension.nii", header},
        {"negative_dimension.nii", header},
        {"negative_offset.nii", header},
        {"nan_offset.nii", header},
        {"infinite_offset.nii", header},
        {"bad_crc.nii.gz", gzip},
        {"length_too_small.nii.gz", gzip},
        {"length_too_large.nii.gz", gzip},
        {"huge_length.nii.gz", gzip},
        {"truncated.nii.gz", gzip},
        {"cut_short.nii.gz", gzip},
        {"corrupt_deflate.nii.gz", gzip},
        {"name_without_end.nii.gz", gzip},
        {"extra_past_end.nii.gz", gzip},
    };
    // The messages fall into three groups: the stream ended early, a header field is out of range
    // (a zero or negative dimension, or a negative, NaN or infinite offset), or gzip decoding
    // failed.
    for (const auto& [name, error] : cases)
        EXPECT_EQ(ErrorOf(ReadWholeFile(File("damaged/" + name))), error) << name;
}

TEST_F(NiftiReaderTest, RefusesAMissingOrTinyStream)
{
    EXPECT_EQ(ThrownText<std::runtime_error>([] { NiftiReader reader(nullptr); }), "Unexpected empty I/O stream");
    std::string gzipStart = "\x1f\x8b\x08";
    // Thirteen bytes end too soon for the size check. Fourteen bytes pass it and fail inside
    // decompression instead.
    EXPECT_EQ(ErrorOf(gzipStart + std::string(10, '\0')), "Unexpected end of I/O stream") << "13 bytes";
    EXPECT_EQ(ErrorOf(gzipStart + std::string(11, '\0')), "Error while decompressing gzip stream.")
        << "14 bytes pass the size test";
}

}
