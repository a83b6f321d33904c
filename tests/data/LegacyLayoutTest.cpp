/*
 * Checks how GeneExpression::LoadFile reads legacy-layout files, using the DataSetTest helpers to
 * locate fixture files, load them and report errors. It covers float volumes, which yield
 * expression points and a logarithmic volume scale. It also covers byte volumes, which load
 * without points, and files whose size fits no atlas grid, which are refused. The last two tests
 * cover an atlas with its own fixed grid and how files are named when they come without names.
 */
#include "DataSetFixture.h"

#include "data/GeneExpression.h"
#include "support/ProcessState.h"
#include "support/TemporaryFolder.h"
#include "support/VolumeRenderingSetting.h"
#include "support/ThrownText.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

using LegacyLayoutTest = DataSetTest;

TEST_F(LegacyLayoutTest, FloatVolumeGivesPointsWhereTheLogarithmExceedsSix)
{
    GeneExpression dataSet;
    ASSERT_TRUE(dataSet.LoadFile(File("legacy.xpz").c_str(), nullptr));
    AtlasSpace* space = SpaceOf("0310");
    ASSERT_EQ(dataSet.GetSpace(0), space);
    ExpectLoaded(dataSet, space, "legacy");
    // The expected scale is 1 / ln(10^6) ≈ 1 / 13.8155 ≈ 0.0724.
    EXPECT_FLOAT_EQ(dataSet.volumeScale, 1.0f / std::log(1.0e6f));
    EXPECT_EQ(dataSet.gridDimensions, (std::array<int, 3>{33, 20, 28}));
    // Without volume rendering the loader keeps no voxel buffer; the next test turns it on to get
    // one.
    EXPECT_TRUE(dataSet.volumeBuffer.empty());
}

TEST_F(LegacyLayoutTest, WithVolumeRenderingTheVolumeIsKeptOnItsScale)
{
    // The guard turns volume rendering on for the rest of this test only.
    ScopedVolumeRendering volumeRendering(true);
    GeneExpression dataSet;
    Load(dataSet, "legacy.xpz");
    // The buffer holds one float per voxel: 33 × 20 × 28 = 18480 values.
    ASSERT_EQ(dataSet.volumeBuffer.size(), std::size_t{33} * 20 * 28);
    float largest = 0;
    for (float value : dataSet.volumeBuffer) {
        // Non-finite voxels are skipped so they cannot become the maximum.
        if (std::isfinite(value))
            largest = std::max(largest, value);
    }
    // The scale must map the largest finite voxel to exactly 1.
    EXPECT_FLOAT_EQ(largest * dataSet.volumeScale, 1.0f) << "the largest value is drawn at full strength";
}

TEST_F(LegacyLayoutTest, ByteVolumeLoadsWithoutPoints)
{
    GeneExpression dataSet;
    Load(dataSet, "legacy_bytes.xpz");
    // A byte volume gives an empty expressor table and a neutral scale of 1, yet still counts as
    // loaded.
    EXPECT_TRUE(dataSet.GetExpressors(nullptr)->empty());
    EXPECT_FLOAT_EQ(dataSet.volumeScale, 1.0f);
    EXPECT_TRUE(dataSet.loaded);
}

TEST_F(LegacyLayoutTest, AFileOfAnyOtherSizeIsRefused)
{
    GeneExpression dataSet;
    // The size check fails before anything is marked available.
    EXPECT_EQ(LoadError(dataSet, "legacy_bad_size.xpz"), "File size is inconsistent with atlas space dimensions.");
    EXPECT_FALSE(dataSet.available);
}

TEST_F(LegacyLayoutTest, TheAtlasOfTheFixedGridReadsItsOwnGrid)
{
    // The load runs with the fixed-grid root as working directory, after ResetProcessState, so the
    // grid that is read comes from that folder.
    ScopedWorkingDirectory fixed(FixedGridRoot().string());
    ResetProcessState();
    GeneExpression dataSet;
    Load(dataSet, "legacy_fixed_grid.xpz");
    ExpectLoaded(dataSet, SpaceOf("0310"), "legacy_fixed_grid");
    // The grid is 133 × 81 × 115 voxels at a spacing of 100 on each axis.
    EXPECT_EQ(dataSet.gridDimensions, (std::array<int, 3>{133, 81, 115}));
    EXPECT_EQ(dataSet.gridSpacing, (std::array<float, 3>{100, 100, 100}));
}

TEST_F(LegacyLayoutTest, FilesWithoutNamesAreNamedAfterTheirDescriptionOrTheirFileName)
{
    TemporaryFolder folder;
    const std::string data = ReadWholeFile(File("legacy.xpz"));
    // The description sits beside gene.xpz in the same folder and supplies its id, name and
    // symbol.
    folder.Write("with.dot/gene.xml", "<image-series><id>77</id><gene><name>described gene</name>"
                                      "<gene-symbol>Dsc</gene-symbol></gene></image-series>");
    struct Case
    {
        const char* file;
        const char* name;
        const char* symbol;
        int id;
    };
    // Only the last extension is dropped: "brain.data.xpz" becomes "brain.data". A dot in the
    // folder name does not count, so "no_extension" keeps its whole name. Files without a
    // description get id 0.
    const Case cases[] = {
        {"plain/brain.data.xpz", "brain.data", "brain.data", 0},
        {"with.dot/no_extension", "no_extension", "no_extension", 0},
        {"with.dot/gene.xpz", "described gene", "Dsc", 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::path path = folder.Write(c.file, data);
        GeneExpression dataSet;
        // The result of LoadFile is not checked; only the naming is asserted.
        dataSet.LoadFile(path.c_str(), nullptr);
        EXPECT_EQ(dataSet.name, c.name);
        EXPECT_EQ(dataSet.symbol, c.symbol);
        EXPECT_EQ(dataSet.id, c.id);
    }
    // A path that does not exist throws std::runtime_error rather than returning false.
    GeneExpression missing;
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { missing.LoadFile((folder / "absent.xpz").c_str(), nullptr); }),
              "File could not be opened.");
}

}
