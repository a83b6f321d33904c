/*
 * Tests loading projection archives into GeneExpression through the DataSetTest fixture's Load,
 * ExpectLoaded and LoadError helpers. A full load yields stream-line points first, then density
 * voxels, then the injection site. Each line is tied to the expressor it came from, and the
 * display range and deviation follow the loaded intensities. A density-only load into an entry
 * with a space already added skips those ties. Volume rendering decides whether the density volume
 * is kept. Damaged archives fail with a message naming the volume at fault and leave the data set
 * unavailable.
 */
#include "DataSetFixture.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "data/GeneExpression.h"
#include "data/ProjectionStreamLines.h"
#include "support/VolumeRenderingSetting.h"

#include <cmath>
#include <fstream>

namespace {

using ProjectionArchiveTest = DataSetTest;

// Line j of a group starts at expressor j of the group, which is the point
// the loader made from that line.
void ExpectLinesTiedToTheirPoints(GeneExpression& dataSet, std::size_t lineCount)
{
    // The set shared by the data set for its first space, or null when the archive had no lines.
    std::shared_ptr<ProjectionStreamLines> lines = dataSet.GetStreamLines(nullptr);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->GetLines().size(), lineCount);
    std::size_t tied = 0;
    for (const ExpressorGroup& group : *dataSet.GetExpressorGroups(nullptr)) {
        ASSERT_LE(group.streamLines.size(), group.expressors.size());
        for (std::size_t j = 0; j < group.streamLines.size(); ++j)
            EXPECT_EQ(group.streamLines[j], &lines->GetLines()[group.expressors[j]->id - 1]);
        tied += group.streamLines.size();
    }
    // Across all groups each line is tied exactly once.
    EXPECT_EQ(tied, lineCount);
}

TEST_F(ProjectionArchiveTest, FullLoadPutsLinePointsFirstThenDensityThenInjectionSite)
{
    // With no atlas passed, the load must find the 0378 atlas itself; the second pass hands it in.
    for (Atlas* atlas : {static_cast<Atlas*>(nullptr), AtlasOf("0378")}) {
        SCOPED_TRACE(atlas ? "atlas given" : "atlas set");
        GeneExpression dataSet;
        Load(dataSet, "projection.zip", false, atlas);
        AtlasSpace* space = SpaceOf("0378");
        ASSERT_EQ(dataSet.GetSpace(0), space);
        // The statistics skip one density voxel whose intensity is not a
        // number and one whose intensity is infinite.
        ExpectLoaded(dataSet, space, "projection");
        ExpectLinesTiedToTheirPoints(dataSet, 5);
        EXPECT_TRUE(dataSet.IsProjection());
        EXPECT_EQ(dataSet.project, "0378");
        EXPECT_EQ(dataSet.name, "Primary visual area");
        EXPECT_EQ(dataSet.symbol, "VISp");
        EXPECT_EQ(dataSet.title, "VISp - Primary visual area - Cre-X");
        EXPECT_FLOAT_EQ(dataSet.imageSeries.pixelSize, 0.35f);
        EXPECT_FLOAT_EQ(dataSet.GetMaximumValue(), 300.5f);
        // With a maximum of 300.5, the display range widens from 0-255 to the whole number 301,
        // while the default range stays at 0-255.
        EXPECT_EQ(dataSet.displayRange, (std::pair<float, float>{0, 301}));
        EXPECT_EQ(dataSet.defaultRange, (std::pair<float, float>{0, 255}));
        EXPECT_EQ(dataSet.gridDimensions, (std::array<int, 3>{66, 40, 56}));
        EXPECT_EQ(dataSet.gridSpacing, (std::array<float, 3>{200, 200, 200}));
    }
}

TEST_F(ProjectionArchiveTest, WithoutStreamLinesTheDensityVoxelsComeFirst)
{
    GeneExpression dataSet;
    Load(dataSet, "projection_plain.zip");
    ExpectLoaded(dataSet, SpaceOf("0378"), "projection_plain");
    EXPECT_FALSE(dataSet.GetStreamLines(nullptr));
    // Without lines the display range is left at its default of 0-255.
    EXPECT_EQ(dataSet.displayRange, (std::pair<float, float>{0, 255})) << "set only for data sets with lines";
}

TEST_F(ProjectionArchiveTest, DensityOnlyLoadTiesNoLineToADensityVoxel)
{
    // A density-only load needs the space added beforehand, as a gallery entry would have it.
    GeneExpression entry("Primary visual area", "VISp", "0378", 3003, 0, -1);
    AtlasSpace* space = SpaceOf("0378");
    entry.AddSpace(space);
    Load(entry, "projection.zip", true);
    ExpectLoaded(entry, space, "projection_density");
    EXPECT_TRUE(entry.IsProjection());
    ASSERT_TRUE(entry.GetStreamLines(space));
    // Lines are still loaded, but no group ties any of them to a density voxel.
    for (const ExpressorGroup& group : *entry.GetExpressorGroups(space))
        EXPECT_TRUE(group.streamLines.empty());
}

// The scene ray-casts the density volume, kept only while volume rendering
// is on: each density point's value is its voxel's fraction times 1000.
TEST_F(ProjectionArchiveTest, WithVolumeRenderingTheFullLoadKeepsTheDensityVolume)
{
    ScopedVolumeRendering volumeRendering(true);
    GeneExpression dataSet;
    Load(dataSet, "projection.zip");
    // One float per grid voxel, 66 by 40 by 56.
    ASSERT_EQ(dataSet.volumeBuffer.size(), std::size_t{66} * 40 * 56);
    EXPECT_EQ(dataSet.volumeScale, 1.0f);
    const float* viewSpacing = SpaceOf("0378")->GetViewVolumeSpacing();
    const std::size_t lineCount = dataSet.GetStreamLines(nullptr)->GetLines().size();
    int checked = 0;
    for (const Expressor& point : *dataSet.GetExpressors(nullptr)) {
        // Skips the line points, whose ids run 1 to lineCount, and the points carrying the
        // intensity -16000.
        if (point.id <= static_cast<int>(lineCount) || point.intensity == -16000.0f)
            continue;
        long index[3];
        const float position[3] = {point.x, point.y, point.z};
        for (int axis = 0; axis < 3; ++axis)
            index[axis] = std::lround(position[axis] * viewSpacing[axis] / dataSet.gridSpacing[axis]);
        // The buffer runs x fastest, then y, then z: voxel (1, 2, 3) sits at (3 * 40 + 2) * 66 + 1
        // = 8053.
        EXPECT_FLOAT_EQ(dataSet.volumeBuffer[static_cast<std::size_t>((index[2] * 40 + index[1]) * 66 + index[0])] *
                            1000.0f,
                        point.density);
        ++checked;
    }
    EXPECT_GT(checked, 0);

    GeneExpression thumbnail("Primary visual area", "VISp", "0378", 3003, 0, -1);
    thumbnail.AddSpace(SpaceOf("0378"));
    Load(thumbnail, "projection.zip", true);
    EXPECT_TRUE(thumbnail.volumeBuffer.empty()) << "a gallery cell draws no volume";

    // With rendering turned off, even a full load drops the volume.
    volumeRendering.Set(false);
    GeneExpression without;
    Load(without, "projection.zip");
    EXPECT_TRUE(without.volumeBuffer.empty());
}

TEST_F(ProjectionArchiveTest, AMaximumBelow255LeavesTheDisplayRangeAt255)
{
    GeneExpression dataSet;
    Load(dataSet, "projection_low_maximum.zip");
    EXPECT_EQ(dataSet.displayRange, (std::pair<float, float>{0, 255}));
}

TEST_F(ProjectionArchiveTest, EqualIntensitiesGiveDeviationZeroWhereRoundingMakesTheVarianceNegative)
{
    // The expected mean is stored beside the archive so the test need not recompute it.
    std::ifstream in(File("projection_equal.value"));
    float value = 0;
    in >> value;
    GeneExpression dataSet;
    Load(dataSet, "projection_equal.zip");
    EXPECT_FLOAT_EQ(dataSet.meanIntensity, value);
    // The deviation must be exactly zero even where rounding drives the computed variance below
    // zero.
    EXPECT_EQ(dataSet.intensityDeviation, 0.0f);
}

TEST_F(ProjectionArchiveTest, DamagedArchivesFailWithTheSentenceOfTheVolumeAtFault)
{
    struct Case
    {
        const char* file;
        bool volumesOnly;
        const char* error;
    };
    // volumesOnly selects the density-only load, which needs the space added first.
    const Case cases[] = {
        {"projection_density_grid.zip", false, "Invalid density volume data."},
        {"projection_intensity_grid.zip", false, "Invalid intensity volume data."},
        {"projection_no_mask_data.zip", false, "Injection mask not found in data file"},
        {"projection_short_mask.zip", false, "Invalid injection mask volume data."},
        {"projection_huge_mask.zip", false, "Invalid injection mask volume data."},
        {"projection_large_mask.zip", false, "Invalid injection mask volume data."},
        {"projection_no_mask.zip", false, "Injection mask not found in data file"},
        {"projection_no_density_data.zip", false, "Invalid density volume data."},
        {"projection_no_intensity_data.zip", false, "Invalid intensity volume data."},
        {"projection_no_density.zip", true, "Density header not found in data file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        GeneExpression dataSet("Primary visual area", "VISp", "0378", 3003, 0, -1);
        if (c.volumesOnly)
            dataSet.AddSpace(SpaceOf("0378"));
        EXPECT_EQ(LoadError(dataSet, c.file, c.volumesOnly), c.error);
        // Every failure leaves the data set marked unavailable.
        EXPECT_FALSE(dataSet.available);
    }
}

}
