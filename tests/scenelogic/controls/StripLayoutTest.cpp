/*
 * Checks the structure strip geometry: grouping samples into runs by major structure, run
 * boundaries and label positions, mapping a pointer offset to a sample, and the guards for zero
 * samples or zero width. It also checks which image modes are offered for given coronal, sagittal
 * and section availability.
 */
#include "atlas/BrainStructure.h"
#include "scene/controls/ImageModeAvailability.h"
#include "scene/controls/StructureStripLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using StripRun = StructureStripLayout::Run;

TEST(StructureStripLayout, RunsOfMajorStructuresWithBoundariesAndCentredLabels)
{
    // A run is written as group, first sample, one past its last sample; four samples over 100
    // pixels make each 25 wide, so the boundary after sample 1 falls at 2 * 25 = 50.
    const std::vector<StripRun> runs = StructureStripLayout::RunsOf({7, 7, 9, 9});
    ASSERT_EQ(runs, (std::vector<StripRun>{{7, 0, 2}, {9, 2, 4}}));
    const StructureStripLayout layout(4, 100);
    EXPECT_EQ(layout.Boundaries(runs), std::vector<int>{50});
    // Run 0 spans 0 to 50, so a 14-pixel label centred on 25 starts at 18; run 1 is centred on 75,
    // giving 68.
    EXPECT_EQ(layout.LabelX(runs[0], 14), 18);
    EXPECT_EQ(layout.LabelX(runs[1], 14), 68);
    EXPECT_EQ(layout.LabelX(runs[1], 50), 50) << "a label exactly as wide as its run";
    EXPECT_EQ(layout.LabelX(runs[1], 51), -1) << "a run narrower than its text shows no label";

    EXPECT_EQ(StructureStripLayout::RunsOf({3, 5, 3}).size(), 3u) << "a group that returns starts a new run";
    EXPECT_EQ(StructureStripLayout(3, 100).Boundaries(StructureStripLayout::RunsOf({1, 2, 3})), (std::vector<int>{33, 67}));
}

TEST(StructureStripLayout, SamplesUnderThePointerAndMarkerPositions)
{
    const StructureStripLayout layout(4, 100);
    struct Case { int offset; int sample; };
    // The cases match rounding offset / 25 to the nearest sample: 12 gives 0.48 and sample 0, 13
    // gives 0.52 and sample 1, and 88 gives 3.52, which rounds to 4, past the last sample, so -1.
    for (Case c : {Case{0, 0}, Case{12, 0}, Case{13, 1}, Case{50, 2}, Case{87, 3}, Case{88, -1}, Case{-1, -1},
                   Case{-30, -1}}) {
        EXPECT_EQ(layout.SampleAt(c.offset), c.sample) << c.offset;
    }
    EXPECT_EQ(layout.SampleOffset(2), 50);
    EXPECT_EQ(StructureStripLayout(3, 100).SampleOffset(1), 33);
}

TEST(StructureStripLayout, NoSamplesOrNoWidthNeverDivide)
{
    for (StructureStripLayout layout : {StructureStripLayout(0, 100), StructureStripLayout(5, 0)}) {
        EXPECT_EQ(layout.SampleAt(0), -1);
        EXPECT_EQ(layout.SampleAt(3), -1);
        EXPECT_EQ(layout.SampleOffset(2), 0);
    }
    EXPECT_EQ(StructureStripLayout(0, 100).PixelsPerSample(), 0);
    EXPECT_TRUE(StructureStripLayout::RunsOf({}).empty());
    const StructureStripLayout flat(2, 0);
    EXPECT_EQ(flat.Boundaries(StructureStripLayout::RunsOf({1, 2})), std::vector<int>{0});
    EXPECT_EQ(flat.LabelX({1, 0, 1}, 10), -1);
}

TEST(StructureStripLayout, GroupIsTheNearestMajorAncestorElseTheRoot)
{
    BrainStructure root, major, middle, leaf, loose;
    root.level = 0;
    major.level = 100;
    major.parent = &root;
    middle.level = 200;
    middle.parent = &major;
    leaf.level = 300;
    leaf.parent = &middle;
    loose.level = 300;
    loose.parent = &root;
    // Only the level-100 structure counts as major here: the leaf climbs past level 200 to it, and
    // a structure with no such ancestor falls back to the root.
    EXPECT_EQ(StructureStripLayout::GroupOf(&leaf), &major);
    EXPECT_EQ(StructureStripLayout::GroupOf(&major), &major);
    EXPECT_EQ(StructureStripLayout::GroupOf(&loose), &root);
    EXPECT_EQ(StructureStripLayout::GroupOf(&root), &root);
    EXPECT_EQ(StructureStripLayout::GroupOf(nullptr), nullptr);
}

TEST(ImageModeAvailability, OwnSectionNeedsAnAtlasSeries)
{
    struct Case { bool coronal, sagittal, section; std::array<bool, 3> modes; };
    for (Case c : {Case{true, false, true, {true, false, true}}, Case{false, true, false, {false, true, false}},
                   Case{true, true, true, {true, true, true}}, Case{false, false, true, {false, false, false}}}) {
        EXPECT_EQ(AvailableImageModes(c.coronal, c.sagittal, c.section), c.modes)
            << c.coronal << c.sagittal << c.section;
    }
}

}
