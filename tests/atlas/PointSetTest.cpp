/*
 * Checks PointSet against binary surface point files from the surface_points.py shared fixture and
 * against CSV tables written to a temporary folder. It covers the values kept per point, and the
 * refusal of damaged files without appending anything. It also covers how header names pick
 * columns, reading numbers independently of the process locale, appending versus replacing, and
 * the id index. ExpectPoint compares every field of a SamplePoint with an Expected record and also
 * requires that no structure pointer was set.
 */
#include "atlas/PointSet.h"

#include "support/SharedFixtures.h"
#include "support/ScopedDecimalCommaLocale.h"
#include "support/TemporaryFolder.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

struct Expected
{
    float x, y, z;
    int index, id, structureId;
    float size;
};

void ExpectPoint(const SamplePoint& point, const Expected& expected, const std::string& what)
{
    SCOPED_TRACE(what);
    EXPECT_FLOAT_EQ(point.x, expected.x);
    EXPECT_FLOAT_EQ(point.y, expected.y);
    EXPECT_FLOAT_EQ(point.z, expected.z);
    EXPECT_EQ(point.index, expected.index);
    EXPECT_EQ(point.id, expected.id);
    EXPECT_EQ(point.structureId, expected.structureId);
    EXPECT_FLOAT_EQ(point.size, expected.size);
    EXPECT_EQ(point.structure, nullptr);
}

// A table row without a usable position is kept as a zeroed point with index -1.
const Expected kInvalid = {0, 0, 0, -1, 0, 0, 0};

// The surface files of tests/fixtures/surface_points.py, shared by every test process.
class SurfacePointsTest : public testing::Test
{
protected:

    static std::string File(const std::string& name) { return (SharedFixtureFolder("surface_points.py", {"{out}"}) / name).string(); }

};


TEST_F(SurfacePointsTest, KeepsStoredIdsAndCoordinates)
{
    // Surface points keep their stored id, even a negative one or INT_MAX, and always get index -1
    // with structure and size 0. The value 1e10 for z is kept as read.
    PointSet set(File("three").c_str(), nullptr);
    const auto& points = set.GetPoints();
    ASSERT_EQ(points.size(), 3u) << "bytes after the records are ignored";
    ExpectPoint(points[0], {1.5f, -2.25f, 1e10f, -1, 7, 0, 0}, "first");
    ExpectPoint(points[1], {0, 0, 0, -1, -3, 0, 0}, "negative id");
    ExpectPoint(points[2], {3.5f, 4.5f, 5.5f, -1, 2147483647, 0, 0}, "largest id");
}

TEST_F(SurfacePointsTest, ReadsTheLargestCount)
{
    PointSet set(File("full").c_str(), nullptr);
    const auto& points = set.GetPoints();
    ASSERT_EQ(points.size(), 100000u);
    ExpectPoint(points.back(), {49999.5f, -99999, 0.25f, -1, 99999, 0, 0}, "last");
}

TEST_F(SurfacePointsTest, RefusesDamagedFilesWithoutAppending)
{
    const struct
    {
        const char* file;
        std::string error;
    } cases[] = {
        {"over", "Unexpected surface points file format found while reading: " + File("over")},
        {"magic", "Unexpected surface points file format found while reading: " + File("magic")},
        {"version", "Unexpected surface points file format found while reading: " + File("version")},
        {"short", "Error while reading file."},
        {"stub", "Error while reading file."},
        {"empty", "Error while reading file."},
        {"missing", "File could not be opened."},
    };
    for (const auto& c : cases) {
        PointSet set;
        // The one point placed here beforehand must be all that remains after a refused read.
        // Format errors name the file, while read errors and open errors do not.
        set.GetPoints().push_back(SamplePoint{});
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { set.ReadSurfacePoints(File(c.file).c_str()); }), c.error)
            << c.file;
        EXPECT_EQ(set.GetPoints().size(), 1u) << c.file;
    }
}

class PointSetFileTest : public testing::Test
{
protected:
    std::string Write(const std::string& name, const std::string& content) const
    {
        return folder.Write(name, content).string();
    }

    TemporaryFolder folder;
};

TEST_F(PointSetFileTest, TableRowsGivePositionsInHundredths)
{
    // Coordinates are divided by 100, so 1000, 2500 and 4000 become 10, 25 and 40. The id comes
    // from well_id and the structure from structure_id.
    PointSet set(Write("a.csv", "structure_id,well_id,x,y,z\n315,12,1000,2500,4000\n").c_str(), nullptr);
    ASSERT_EQ(set.GetPoints().size(), 1u);
    ExpectPoint(set.GetPoints()[0], {10, 25, 40, 0, 12, 315, 0}, "row");
}

TEST_F(PointSetFileTest, RowsWithoutAUsablePositionKeepTheirPlace)
{
    std::string path = Write("rows.csv",
                             "name,structure_id,data_set_id,injection_size,x,y,z\n"
                             "\"a, b\",1,2,0.5,100,200,300\r\n"
                             "1,2\n"
                             "a,1,2,3,100,-5,300\n"
                             "a,1,2,3,100,,300\n"
                             "a,1,2,3,nan,1,1\n"
                             "a,1,2,3,1e41,1,1\n"
                             "\n"
                             "a,,,,100,200,-0\n"
                             "a,5,6,7,8,100,200,300\n"
                             "a,1,2,3,100,200,\r\n"
                             "a,9,10,1.5,1,2,3");
    PointSet set(path.c_str(), nullptr);
    // Each point's index is its data row number, so failed rows still take a slot and an index.
    // The quoted "a, b" is read as one field, and CRLF line ends are accepted. A short row, a
    // negative, empty, NaN or float-overflowing coordinate, a blank line and an empty trailing z
    // are each rejected. Empty id fields read as 0, and -0 is accepted as a coordinate.
    const Expected expected[] = {
        {1, 2, 3, 0, 2, 1, 0.5f},
        kInvalid,
        kInvalid,
        kInvalid,
        kInvalid,
        kInvalid,
        kInvalid,
        {1, 2, 0, 7, 0, 0, 0},
        {1, 2, 3, 8, 6, 5, 7},
        kInvalid,
        {0.01f, 0.02f, 0.03f, 10, 10, 9, 1.5f},
    };
    const auto& points = set.GetPoints();
    ASSERT_EQ(points.size(), std::size(expected));
    for (std::size_t row = 0; row < points.size(); ++row)
        ExpectPoint(points[row], expected[row], "row " + std::to_string(row));
}

TEST_F(PointSetFileTest, HeaderNamesClaimColumnsExactlyAndTheRightmostWins)
{
    const struct
    {
        const char* table;
        int id;
        float size;
    } cases[] = {
        {"data_set_id,well_id,size,injection_size,x,y,z\n1,2,3,4,0,0,0\n", 2, 4},
        {"well_id,data_set_id,injection_size,size,x,y,z\n1,2,3,4,0,0,0\n", 2, 4},
        {"well_id,Well_ID,Size,x,y,z\n5,6,7,0,0,0\n", 5, 0},
        {"\"well_id\",\"size\",x,y,z\n8,9.5,0,0,0\n", 8, 9.5f},
        {"x,y,z,well_id,size\n1,2,3,4,5\n", 4, 5},
    };
    for (const auto& c : cases) {
        PointSet set(Write("h.csv", c.table).c_str(), nullptr);
        ASSERT_EQ(set.GetPoints().size(), 1u) << c.table;
        EXPECT_EQ(set.GetPoints()[0].id, c.id) << c.table;
        EXPECT_FLOAT_EQ(set.GetPoints()[0].size, c.size) << c.table;
    }
}

TEST_F(PointSetFileTest, TableErrors)
{
    std::string missing = (folder / "missing.csv").string();
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { PointSet set(missing.c_str(), nullptr); }),
              "Error while opening file: " + missing);
    // An empty file or a header with no rows yields no points and throws nothing.
    EXPECT_TRUE(PointSet(Write("empty.csv", "").c_str(), nullptr).GetPoints().empty());
    EXPECT_TRUE(PointSet(Write("header.csv", "well_id,x,y,z\n").c_str(), nullptr).GetPoints().empty());

    PointSet set;
    std::string bad = Write("bad.csv", "well_id,x,y,z\n1,1,1,1\n2x,-1,1,1\n3,1,1,1\n");
    // The bad id "2x" throws invalid_argument carrying the field text. The row read before it
    // stays, and the row after it is never added.
    EXPECT_EQ(ThrownText<std::invalid_argument>([&] { set.ReadCsv(bad.c_str()); }), "2x");
    EXPECT_EQ(set.GetPoints().size(), 1u) << "rows before the bad id stay";
}

TEST_F(PointSetFileTest, UpperCaseSuffixIsNoTable)
{
    // The ".csv" suffix is matched case-sensitively, so this file is read as surface points and
    // refused for its format.
    std::string path = Write("points.CSV", "well_id,x,y,z\n1,1,1,1\n");
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { PointSet set(path.c_str(), nullptr); }),
              "Unexpected surface points file format found while reading: " + path);
}

TEST_F(PointSetFileTest, NumbersIgnoreTheProcessLocale)
{
    // A decimal-comma locale is installed for the scope of this test. The test is skipped when
    // that locale is not available.
    ScopedDecimalCommaLocale german;
    if (!german.Active())
        GTEST_SKIP() << "no German locale could be compiled";
    PointSet set(Write("a.csv", "size,x,y,z\n0.5,150.5,250,350\n").c_str(), nullptr);
    ASSERT_EQ(set.GetPoints().size(), 1u);
    // The position 150.5 is still read with a decimal point and becomes 1.505.
    ExpectPoint(set.GetPoints()[0], {1.505f, 2.5f, 3.5f, 0, 0, 0, 0.5f}, "row");
}

TEST_F(PointSetFileTest, ReadingAppendsAndLoadingReplaces)
{
    std::string a = Write("a.csv", "well_id,x,y,z\n1,100,100,100\n");
    PointSet set;
    set.ReadCsv(a.c_str());
    set.ReadCsv(a.c_str());
    ASSERT_EQ(set.GetPoints().size(), 2u);
    EXPECT_EQ(set.GetPoints()[1].index, 1) << "indices count the points already there";
    // ReadCsv appends and continues the indices from the current count. Load replaces the points,
    // so indices start again at 0.
    set.Load(a.c_str(), nullptr);
    ASSERT_EQ(set.GetPoints().size(), 1u);
    EXPECT_EQ(set.GetPoints()[0].index, 0);
}

TEST_F(PointSetFileTest, IndexFindsTheFirstPointOfEachId)
{
    PointSet set;
    for (auto [id, x] : {std::pair{5, 1.0f}, {7, 2.0f}, {5, 3.0f}}) {
        SamplePoint point;
        point.id = id;
        point.x = x;
        set.GetPoints().push_back(point);
    }
    const auto& index = set.GetPointIndex();
    ASSERT_EQ(index.size(), 2u);
    // For id 5, which appears twice, the index keeps the first point, the one with x = 1.
    EXPECT_EQ(index.at(5).x, 1.0f);

    SamplePoint added;
    added.id = 9;
    set.GetPoints().push_back(added);
    EXPECT_EQ(set.GetPointIndex().count(9), 1u) << "a longer list is indexed again";

    // A file of as many points as the index holds must not keep the old one.
    set.Load(Write("b.csv", "well_id,x,y,z\n11,1,1,1\n12,1,1,1\n13,1,1,1\n").c_str(), nullptr);
    // Building the index over b here means c, which has the same length, must trigger a rebuild on
    // some basis other than a longer list.
    set.GetPointIndex();
    set.Load(Write("c.csv", "well_id,x,y,z\n21,1,1,1\n22,1,1,1\n23,1,1,1\n").c_str(), nullptr);
    EXPECT_EQ(set.GetPointIndex().count(11), 0u);
    EXPECT_EQ(set.GetPointIndex().count(21), 1u);
}

}
