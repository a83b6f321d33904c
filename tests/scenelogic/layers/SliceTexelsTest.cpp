/*
 * Checks the slice texel builder against numpy, and row by row against values worked by hand. The
 * first test runs a Python script over the demo atlas at both annotation widths. It compares each
 * section's RGBA bytes with the script's, case after case, taken from one expected file.
 * SliceRowTest builds a tiny uniform volume in memory and calls BuildSliceTexels directly on
 * section z = 0, returning one row. Each test can flip the fixture's fields (colour map,
 * reference, annotation width, label) between calls and read the effect on chosen texels.
 */
#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "atlas/Colormap.h"
#include "scene/layers/SliceTexels.h"

#include "support/Fixtures.h"
#include "support/ProcessState.h"
#include "support/ScopedEnvironment.h"
#include "support/SharedFixtures.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Case
{
    int axis;
    unsigned slice;
    float alpha;
    int highlight;  // database id, -1 for none
};

// Writes a case as axis:slice:alpha:highlight, the form passed to the script and shown in failure
// traces. std::to_string gives alpha six decimals, so 0.5 reads 0.500000.
std::string CaseArgument(const Case& c)
{
    return std::to_string(c.axis) + ":" + std::to_string(c.slice) + ":" + std::to_string(c.alpha) + ":"
        + std::to_string(c.highlight);
}

std::vector<std::uint8_t> OurTexels(Atlas& atlas, const Case& c)
{
    const BrainOntology* ontology = atlas.GetOntology();
    // A negative highlight gives an empty mask; otherwise the structure's whole subtree is
    // highlighted.
    StructureMask highlight = c.highlight < 0 ? ontology->CreateStructureMask()
                                              : ontology->FindStructureById(c.highlight)->GetSubtreeMask();
    SliceSource source = ReadSliceSource(atlas.GetSpace(0), c.alpha, &highlight);
    int u, v;
    SliceAxes(c.axis, &u, &v);
    // The buffer is sized from the two in-plane axes that SliceAxes returns for c.axis, with four
    // bytes per texel.
    std::vector<std::uint8_t> texels(std::size_t(source.size[u]) * source.size[v] * 4, 0);
    BuildSliceTexels(source, c.axis, c.slice, texels.data());
    return texels;
}

// The demo atlas of 66 x 40 x 56 voxels of 200 units, in 8 and 16 bits,
// against numpy's texels of the same sections.
TEST(SliceTexels, MatchNumpyByteForByteOnTheDemoAtlas)
{
    ResetProcessState();
    TemporaryFolder folder;
    ScopedEnvironment environment;
    environment.Set("XDG_CONFIG_HOME", (folder / "config").string());
    // Isocortex and its areas; the hippocampal formation.
    const std::vector<Case> cases = {
        {0, 0, 0.5f, -1}, {0, 33, 0.3f, 7033}, {0, 65, 1.0f, 7209},
        {1, 0, 1.0f, 7033}, {1, 20, 0.0f, 7033}, {1, 39, 0.5f, -1},
        {2, 0, 0.7f, 7209}, {2, 28, 0.5f, 7033}, {2, 55, 1.0f, -1},
    };
    for (int bits : {8, 16})
    {
        SCOPED_TRACE(bits);
        // Each width gets its own atlas, written with that --annotation-bits value and copied for
        // this process.
        const fs::path& root = ProcessCopyOf(SharedDemoAtlasFolder({"--annotation-bits", std::to_string(bits)}));
        fs::path atlasFolder = root / "Atlases" / "Demo Brain";
        fs::path expectedFile = root / "expected";
        std::vector<std::string> arguments = {atlasFolder.string(), expectedFile.string()};
        for (const Case& c : cases)
            arguments.push_back(CaseArgument(c));
        // The script writes every case's texels back to back into expected, in argument order,
        // which is why the loop below walks one running offset through the file.
        ASSERT_EQ(0, RunFixtureScript("slice_texels.py", arguments));
        std::string expected = ReadWholeFile(expectedFile);

        Atlas atlas(atlasFolder.string());
        std::size_t offset = 0;
        for (const Case& c : cases)
        {
            SCOPED_TRACE(CaseArgument(c));
            std::vector<std::uint8_t> ours = OurTexels(atlas, c);
            // Stops here before the copy below could read past the end of what the script wrote.
            ASSERT_LE(offset + ours.size(), expected.size());
            std::vector<std::uint8_t> theirs(expected.begin() + offset, expected.begin() + offset + ours.size());
            offset += ours.size();
            auto mismatch = std::mismatch(ours.begin(), ours.end(), theirs.begin());
            EXPECT_TRUE(mismatch.first == ours.end()) << "first difference at byte " << (mismatch.first - ours.begin());
        }
        // No bytes may be left over, so the script cannot have written more sections than there
        // are cases.
        EXPECT_EQ(offset, expected.size());
    }
}

// A volume of `width` x 3 x 3 voxels, stain 100 and annotation `label`
// throughout, its x origin at voxel 5; the row under test is y = 1 of
// section z = 0, which no grid or origin line along y crosses. Entry 1 of
// the two-entry colour table is (10, 20, 30).
class SliceRowTest : public testing::Test
{
protected:
    using Bytes = std::vector<std::uint8_t>;

    // Each colour table entry takes three bytes, so bytes 3 to 5 are entry 1, the entry that label
    // 1 maps to.
    SliceRowTest()
    {
        colours.Resize(2);
        std::vector<unsigned char>& entries = colours.GetEntries();
        entries[3] = 10;
        entries[4] = 20;
        entries[5] = 30;
    }

    // Bytes of the row, 4 per texel.
    Bytes Row(unsigned width, float spacing, float alpha)
    {
        // The volume has width x 3 x 3 voxels, each with stain 100 and annotation label; the 8-bit
        // copy keeps only the low byte of label.
        std::size_t voxels = std::size_t(width) * 9;
        Bytes stain(voxels, 100);
        Bytes labels8(voxels, static_cast<std::uint8_t>(label));
        std::vector<std::uint16_t> labels16(voxels, label);
        SliceSource source;
        source.size[0] = width;
        source.size[1] = 3;
        source.size[2] = 3;
        std::fill_n(source.spacing, 3, spacing);
        source.origin[0] = 5;
        source.origin[1] = 100;
        source.annotationAlpha = alpha;
        // A null pointer stands for each missing part, and annotationBits picks which of the two
        // label arrays the source sees, if either; 0 gives neither.
        source.colormap = withColormap ? &colours : nullptr;
        source.reference = withReference ? stain.data() : nullptr;
        source.annotation8 = annotationBits == 8 ? labels8.data() : nullptr;
        source.annotation16 = annotationBits == 16 ? labels16.data() : nullptr;
        Bytes texels(std::size_t(width) * 3 * 4);
        // Axis 2, section 0 is width x 3 texels; the row under test, y = 1, is its second run of
        // width texels, bytes width*4 up to width*8.
        BuildSliceTexels(source, 2, 0, texels.data());
        return Bytes(texels.begin() + width * 4, texels.begin() + width * 8);
    }

    // Reads only each texel's first byte, which is enough for grey texels where all three colour
    // bytes match; returns every column whose byte equals grey.
    static std::vector<unsigned> ColumnsWithGrey(const Bytes& row, std::uint8_t grey)
    {
        std::vector<unsigned> columns;
        for (unsigned i = 0; i < row.size() / 4; ++i)
            if (row[4 * i] == grey)
                columns.push_back(i);
        return columns;
    }

    static Bytes Texel(const Bytes& row, unsigned i) { return {row.begin() + 4 * i, row.begin() + 4 * i + 4}; }

    Colormap colours;
    bool withColormap = true;
    bool withReference = true;
    int annotationBits = 8;
    std::uint16_t label = 1;
};

TEST_F(SliceRowTest, GridLinesFollowTheSpacingAndVanishWithoutAWholeVoxelStep)
{
    // Lines start at the origin column 5: spacing 25 puts one every 40 columns and spacing 500
    // every 20; 20000, zero and negative spacings give no lines at all.
    const struct
    {
        float spacing;
        std::vector<unsigned> lines;
    } steps[] = {
        {25, {5, 45, 85}},           // 1000 / 25
        {500, {5, 25, 45, 65, 85}},  // 10000 / 500
        {20000, {}},                 // half a voxel
        {0, {}},
        {-200, {}},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.spacing);
        // Small volumes darken the stain on the grid.
        EXPECT_EQ(step.lines, ColumnsWithGrey(Row(90, step.spacing, 0), 90));
    }
    // Large ones brighten it.
    EXPECT_EQ((std::vector<unsigned>{5, 45, 85, 125, 165, 205, 245, 285}), ColumnsWithGrey(Row(300, 25, 0), 155));
}

TEST_F(SliceRowTest, ColoursComeFromTheTableAndMissingPartsReadZero)
{
    Bytes row = Row(30, 200, 1);
    // Alpha 1 shows the colour alone; table entry (10, 20, 30) lands in the texel as 30, 20, 10,
    // with its bytes reversed.
    EXPECT_EQ((Bytes{30, 20, 10, 255}), Texel(row, 1));
    // Column 5 is the x origin, drawn in red over the colour.
    EXPECT_EQ((Bytes{200, 0, 0, 255}), Texel(row, 5)) << "origin line";
    EXPECT_EQ(row, Row(30, 200, 7)) << "an alpha past 1 shows only colours";
    EXPECT_EQ(Row(30, 200, 0), Row(30, 200, -3)) << "one below 0 only the stain";
    // Half and half, the grid darkening the stain under the colour.
    row = Row(30, 200, 0.5f);
    // Alpha 0.5 averages stain and colour: (100 + 30) / 2 = 65, (100 + 20) / 2 = 60, (100 + 10) /
    // 2 = 55.
    EXPECT_EQ((Bytes{65, 60, 55, 255}), Texel(row, 1));
    // Column 10 lies on a grid line at spacing 200, five columns past the origin, where the stain
    // drops to 90: (90 + 30) / 2 = 60, then 55 and 50.
    EXPECT_EQ((Bytes{60, 55, 50, 255}), Texel(row, 10));

    // With 16-bit labels, label 1 still reads entry 1.
    annotationBits = 16;
    EXPECT_EQ((Bytes{30, 20, 10, 255}), Texel(Row(30, 200, 1), 1));
    // The two-entry table has no entry 60000, so the colour reads zero; at alpha 1 the texel is
    // black.
    label = 60000;
    EXPECT_EQ((Bytes{0, 0, 0, 255}), Texel(Row(30, 200, 1), 1)) << "past the table";

    // Without a reference the stain is 0, without an annotation the value is.
    withReference = false;
    annotationBits = 0;
    row = Row(30, 200, 0.5f);
    // With no stain and no label, column 1 reads 0.
    EXPECT_EQ((Bytes{0, 0, 0, 255}), Texel(row, 1));
    EXPECT_EQ((Bytes{15, 15, 15, 255}), Texel(row, 10)) << "grid over a stain of 0";

    // Without a colour map, grey alone whatever the alpha.
    withReference = true;
    annotationBits = 8;
    label = 1;
    withColormap = false;
    row = Row(30, 200, 1);
    EXPECT_EQ((Bytes{100, 100, 100, 255}), Texel(row, 1));
    // Without a colour map the origin column shows as plain grid grey, 90, not red.
    EXPECT_EQ((Bytes{90, 90, 90, 255}), Texel(row, 5));
}

}
