/*
 * Tests ProjectionStreamLines reading its binary line format from files and memory streams, using
 * fixture files made by a shared script. The cases cover thinning, where a point is dropped unless
 * it moves at least 0.25 on some axis from the last kept point, and the normals computed per line.
 * Reads that fail throw a fixed message and leave the lines already held unchanged. Further cases
 * cover non-finite values, extreme coordinates and Transform. A randomized test checks that
 * reading a whole set matches decoding, thinning and ComputeStreamLineNormals applied line by
 * line, bit for bit.
 */
#include "core/MemoryStream.h"
#include "core/MemoryStreamRef.h"
#include "data/ProjectionStreamLines.h"
#include "data/StreamLineNormals.h"

#include "support/SharedFixtures.h"
#include "support/TemporaryFolder.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kFormatError = "Projection line data format unrecognized.";
const std::string kVersionError = "Projection line data version unrecognized.";
// Running out of bytes gives a different message from a memory stream than from a file, so each
// case expects the one that fits its stream.
const std::string kMemoryEnd = "Unexpected end of stream while reading.";
const std::string kFileEnd = "Error while reading file.";

// Positions, a and b are compared as floats; normals get an absolute tolerance because they come
// from normalizing.
void ExpectPoint(const StreamLinePoint& point, Vector3 position, Vector3 normal, float a, float b)
{
    EXPECT_FLOAT_EQ(point.position.x, position.x);
    EXPECT_FLOAT_EQ(point.position.y, position.y);
    EXPECT_FLOAT_EQ(point.position.z, position.z);
    EXPECT_NEAR(point.normal.x, normal.x, 1e-6);
    EXPECT_NEAR(point.normal.y, normal.y, 1e-6);
    EXPECT_NEAR(point.normal.z, normal.z, 1e-6);
    EXPECT_FLOAT_EQ(point.a, a);
    EXPECT_FLOAT_EQ(point.b, b);
}

bool IsFinite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class ProjectionStreamLinesTest : public ::testing::Test
{
protected:
    // The folder of fixture files produced by the make_stream_lines.py script.
    static fs::path Folder() { return SharedFixtureFolder("make_stream_lines.py", {"{out}"}); }
    static std::string File(const std::string& name) { return (Folder() / name).string(); }

    // The file's bytes after a few bytes of something else, with the stream
    // at the start of the file's bytes.
    static std::unique_ptr<MemoryStream> InMemory(const std::string& name, std::int64_t before = 0)
    {
        std::string bytes = ReadWholeFile(Folder() / name);
        auto stream = std::make_unique<MemoryStream>(before + static_cast<std::int64_t>(bytes.size()));
        // Seeking past `before` first leaves padding bytes ahead of the file's bytes.
        stream->Seek(before);
        stream->Write(bytes.data(), bytes.size());
        // Seeking back puts the read position on the file's first byte, so a reader that assumed
        // offset 0 would fail.
        stream->Seek(before);
        return stream;
    }

};


TEST_F(ProjectionStreamLinesTest, ReadsThinnedLinesInFileOrderWithNormals)
{
    ProjectionStreamLines fromFile;
    fromFile.ReadFile(File("lines.sl").c_str());
    ProjectionStreamLines fromMemory;
    auto stream = InMemory("lines.sl", 5);
    fromMemory.Read(*stream);
    // The file ends with a 7-byte trailer that reading the line set must leave in the stream.
    EXPECT_EQ(stream->Tell(), stream->Size() - 7) << "the trailer after the last line is not read";

    const float diagonal = std::sqrt(0.5f);
    for (const ProjectionStreamLines* set : {&fromFile, &fromMemory}) {
        std::span<const StreamLine> lines = set->GetLines();
        ASSERT_EQ(lines.size(), 3u);

        // A step of exactly 0.25 on one axis is kept, while steps of 0.2499 on every axis are
        // dropped.
        ASSERT_EQ(lines[0].size(), 3u) << "0.25 apart on one axis is kept, 0.2499 on all dropped";
        ExpectPoint(lines[0][0], {1, 2, 3}, {0, 1, 0}, 0.5f, 7);
        ExpectPoint(lines[0][1], {1.25f, 2, 3}, {1, 0, 0}, 0.125f, 0.25f);
        ExpectPoint(lines[0][2], {1.25f, 2, 2.5f}, {1, 0, 0}, -1, 1e6f);

        ASSERT_EQ(lines[1].size(), 1u);
        // A line of one point has no segment and so gets a zero normal.
        ExpectPoint(lines[1][0], {10, 10, 10}, {0, 0, 0}, 0.3f, 0.4f);

        ASSERT_EQ(lines[2].size(), 3u);
        // The first segment runs diagonally in the x-y plane, giving a unit normal of sqrt(0.5) on
        // both axes.
        ExpectPoint(lines[2][0], {0, 0, 0}, {diagonal, diagonal, 0}, 0, 0);
        ExpectPoint(lines[2][1], {-1, 1, 0}, {1, 0, 0}, 0, 0);
        ExpectPoint(lines[2][2], {-1, 1, -2}, {1, 0, 0}, 0, 0);
    }
}

TEST_F(ProjectionStreamLinesTest, AFileOfNoLinesGivesAnEmptySet)
{
    ProjectionStreamLines set;
    set.ReadFile(File("no_lines.sl").c_str());
    EXPECT_TRUE(set.GetLines().empty());
}

TEST_F(ProjectionStreamLinesTest, BadFilesThrowAndLeaveTheLinesAsTheyWere)
{
    struct Case
    {
        const char* file;
        // Empty for the stream's own error, which differs between streams.
        std::string message;
    };
    const Case cases[] = {
        {"swapped_magic.sl", kFormatError},
        {"version_1.sl", kVersionError},
        {"version_3.sl", kVersionError},
        {"empty_line.sl", kFormatError},
        {"huge_line_count.sl", kFormatError},
        {"one_line_too_many.sl", kFormatError},
        {"second_line_cut_short.sl", ""},
        {"truncated_points.sl", ""},
        {"header_only.sl", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ProjectionStreamLines set;
        // Each case starts from the good three-line set, so the size check at the end shows a
        // failed read changed nothing.
        set.ReadFile(File("lines.sl").c_str());
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { set.ReadFile(File(c.file).c_str()); }),
                  c.message.empty() ? kFileEnd : c.message);
        auto stream = InMemory(c.file);
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { set.Read(*stream); }), c.message.empty() ? kMemoryEnd : c.message);
        EXPECT_EQ(set.GetLines().size(), 3u);
    }
}

TEST_F(ProjectionStreamLinesTest, AMissingFileCannotBeOpened)
{
    ProjectionStreamLines set;
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { set.ReadFile(File("missing.sl").c_str()); }), "File could not be opened.");
}

TEST_F(ProjectionStreamLinesTest, NonFiniteValuesPassButGiveNoNormal)
{
    ProjectionStreamLines set;
    set.ReadFile(File("non_finite.sl").c_str());
    ASSERT_EQ(set.GetLines().size(), 1u);
    const StreamLine& line = set.GetLines()[0];
    ASSERT_EQ(line.size(), 4u);
    // NaN and infinite values in a, b and positions are stored as read.
    EXPECT_TRUE(std::isnan(line[0].a));
    EXPECT_EQ(line[0].b, std::numeric_limits<float>::infinity());
    EXPECT_EQ(line[1].a, -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(line[1].b));
    EXPECT_EQ(line[2].position.x, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(line[3].position.x));
    // Any point touched by a non-finite value gets a zero normal rather than NaN.
    for (const StreamLinePoint& point : line) {
        EXPECT_EQ(point.normal.x, 0);
        EXPECT_EQ(point.normal.y, 0);
        EXPECT_EQ(point.normal.z, 0);
    }
}

TEST_F(ProjectionStreamLinesTest, ExtremeFiniteSegmentsGetUnitNormalsAcrossThem)
{
    ProjectionStreamLines set;
    set.ReadFile(File("extreme.sl").c_str());
    ASSERT_EQ(set.GetLines().size(), 2u);
    for (const StreamLine& line : set.GetLines()) {
        ASSERT_EQ(line.size(), 2u);
        const Vector3 n = line[0].normal;
        ASSERT_TRUE(IsFinite(n));
        EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1, 1e-6);
        // Differences are taken in double so that extreme floats do not overflow when subtracted
        // and squared.
        double dx = static_cast<double>(line[1].position.x) - line[0].position.x;
        double dy = static_cast<double>(line[1].position.y) - line[0].position.y;
        double dz = static_cast<double>(line[1].position.z) - line[0].position.z;
        // The normal is unit length and perpendicular to the segment, to within 1e-6 after scaling
        // by its length.
        EXPECT_NEAR((n.x * dx + n.y * dy + n.z * dz) / std::sqrt(dx * dx + dy * dy + dz * dz), 0, 1e-6);
        // The second, last point carries the first point's normal on x and y.
        EXPECT_EQ(line[1].normal.x, n.x);
        EXPECT_EQ(line[1].normal.y, n.y);
    }
}

TEST_F(ProjectionStreamLinesTest, TransformScalesAndMovesPositionsOnly)
{
    ProjectionStreamLines set;
    set.ReadFile(File("lines.sl").c_str());
    std::vector<StreamLinePoints> before;
    for (const StreamLine& line : set.GetLines())
        before.emplace_back(line.begin(), line.end());

    // A scale of 1 and an offset of 0 must leave every byte alone; memcmp would catch a -0 turned
    // into +0.
    set.Transform(Vector3{1, 1, 1}, Vector3{0, 0, 0});
    ASSERT_EQ(set.GetLines().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(set.GetLines()[i].size(), before[i].size());
        EXPECT_EQ(std::memcmp(set.GetLines()[i].data(), before[i].data(), before[i].size() * sizeof(StreamLinePoint)), 0)
            << "line " << i << " changed, -0 included";
    }

    // Positions become x * 2 + 1, y * 0.5 - 1 and 10 - z: a point (1, 2, 3) moves to (3, 0, 7).
    // Normals, a and b stay unchanged.
    set.Transform(Vector3{2, 0.5f, -1}, Vector3{1, -1, 10});
    for (std::size_t i = 0; i < before.size(); ++i) {
        for (std::size_t j = 0; j < before[i].size(); ++j) {
            const StreamLinePoint& old = before[i][j];
            Vector3 moved{old.position.x * 2 + 1, old.position.y * 0.5f - 1, 10 - old.position.z};
            ExpectPoint(set.GetLines()[i][j], moved, old.normal, old.a, old.b);
        }
    }
}

// Random walks with steps around the thinning distance, repeated points and
// lines of one point, read as every line on its own: decoded, thinned
// against the last kept point, given the normals of a line of its own. The
// set must hold the same floats, to the bit, in the same order.
TEST(ProjectionStreamLinesReading, HoldsTheSamePointsAsLinesReadOneByOne)
{
    // A fixed seed makes the random lines the same on every run.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> step(-0.4f, 0.4f);
    std::uniform_real_distribution<float> value(-1, 1000);
    std::uniform_int_distribution<int> count(1, 300);
    std::vector<std::vector<float>> records;
    for (int line = 0; line < 200; ++line) {
        std::vector<float> record;
        // z is negated so that coordinates cover negative values as well.
        float at[3] = {value(random), value(random), -value(random)};
        for (int i = count(random); i > 0; --i) {
            // On every seventh countdown step the position is not moved, which repeats a point so
            // thinning has to drop it.
            if (i % 7 != 0) {
                for (float& axis : at)
                    axis += step(random);
            }
            // Each point is five floats: position, a in about -0.001 to 1, and b.
            record.insert(record.end(), {at[0], at[1], at[2], value(random) / 1000, value(random)});
        }
        records.push_back(record);
    }
    std::vector<unsigned char> bytes;
    auto put = [&](const void* data, std::size_t size) {
        const auto* start = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), start, start + size);
    };
    // The header is a 4-byte magic number, a 2-byte version of 2 and a 4-byte line count, written
    // in host byte order; each line then has a 2-byte point count and five floats per point.
    const std::uint32_t magic = 0xEEEE0120;
    const std::uint16_t version = 2;
    const auto lineCount = static_cast<std::uint32_t>(records.size());
    put(&magic, 4);
    put(&version, 2);
    put(&lineCount, 4);
    std::vector<StreamLinePoints> expected;
    for (const std::vector<float>& record : records) {
        // At most 300 points per line, so the count fits in 16 bits.
        const auto points = static_cast<std::uint16_t>(record.size() / 5);
        put(&points, 2);
        put(record.data(), record.size() * sizeof(float));
        StreamLinePoints line;
        for (std::size_t i = 0; i < record.size(); i += 5) {
            StreamLinePoint point;
            point.position = {record[i], record[i + 1], record[i + 2]};
            point.a = record[i + 3];
            point.b = record[i + 4];
            // Thinning compares against the last point kept, not the last point read, so a run of
            // small steps can still add up to a kept point.
            const Vector3& last = line.empty() ? point.position : line.back().position;
            if (line.empty() || std::fabs(point.position.x - last.x) >= 0.25f
                || std::fabs(point.position.y - last.y) >= 0.25f || std::fabs(point.position.z - last.z) >= 0.25f)
                line.push_back(point);
        }
        // Normals are computed on the thinned line, as the reader is expected to do.
        ComputeStreamLineNormals(line);
        expected.push_back(line);
    }

    ProjectionStreamLines set;
    MemoryStreamRef stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    set.Read(stream);
    ASSERT_EQ(set.GetLines().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(set.GetLines()[i].size(), expected[i].size()) << i;
        // A bitwise comparison, so the reader must produce the same floats, not merely close ones.
        EXPECT_EQ(std::memcmp(set.GetLines()[i].data(), expected[i].data(), expected[i].size() * sizeof(StreamLinePoint)),
                  0)
            << i;
    }
}

}
