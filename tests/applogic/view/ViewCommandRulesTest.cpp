/*
 * Checks the enable rules of view commands as pure functions of a few flags. It covers the edit
 * items from an EditContext, the section commands' axes, the annotation toggle, the
 * full-resolution image and centring on the selection. Where a rule returns std::optional<bool>,
 * nullopt means the item keeps its current state.
 */
#include "app/view/ViewCommandRules.h"

#include "atlas/BrainStructure.h"
#include "atlas/StructureMask.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr std::optional<bool> kUnchanged = std::nullopt;

TEST(ViewCommandRulesTest, EditItemsFollowTheFocusedControl)
{
    using enum EditFocus;
    struct Case
    {
        const char* what;
        EditContext context;
        std::optional<bool> copy, cut, paste;
        bool selectAll;
    };
    // Fields: focus, active structure list, find-field selection, structure
    // selected, rows selected, rows, clipboard text.
    const Case cases[] = {
        {"find field with a selection", {FindField, true, true, false, false, false, true}, true, true, true, true},
        {"find field without selection or text", {FindField, true, false, true, true, true, false}, false, false,
         false, true},
        {"structure list with a row", {StructureList, true, false, true, false, false, true}, true, kUnchanged,
         kUnchanged, false},
        {"structure list without a row", {StructureList, true, false, false, true, true, true}, false, kUnchanged,
         kUnchanged, true},
        {"data list with selected rows", {DataList, true, false, false, true, true, false}, true, kUnchanged,
         kUnchanged, true},
        {"data list without selected rows", {DataList, true, false, true, false, true, false}, false, kUnchanged,
         kUnchanged, true},
        {"elsewhere", {Other, true, true, true, true, false, true}, false, kUnchanged, kUnchanged, false},
        {"elsewhere with rows", {Other, true, false, false, false, true, false}, false, kUnchanged, kUnchanged,
         true},
        // The bookmarks in the side panel leave Copy as it was, whatever has
        // the keyboard.
        {"bookmarks, data list", {DataList, false, false, false, true, true, false}, kUnchanged, kUnchanged,
         kUnchanged, true},
        {"bookmarks, elsewhere", {Other, false, false, false, false, false, false}, kUnchanged, kUnchanged,
         kUnchanged, false},
    };
    // In the find field, Copy and Cut follow its selection and Paste follows the clipboard text.
    // In the lists, Copy follows the selected structure or rows, and elsewhere it is false. Select
    // All is always on in the find field and otherwise follows whether rows exist. Outside the
    // find field, Cut and Paste stay unchanged.
    for (const Case& c : cases) {
        EXPECT_EQ(IsCopyEnabled(c.context), c.copy) << c.what;
        EXPECT_EQ(IsCutEnabled(c.context), c.cut) << c.what;
        EXPECT_EQ(IsPasteEnabled(c.context), c.paste) << c.what;
        EXPECT_EQ(IsSelectAllEnabled(c.context), c.selectAll) << c.what;
    }
}

TEST(ViewCommandRulesTest, SectionCommandsMapToTheirAxes)
{
    // Only the three consecutive ids map to axes 0, 1 and 2; the ids on either side give -1.
    EXPECT_EQ(SectionAxisOfCommand(32802), 0);
    EXPECT_EQ(SectionAxisOfCommand(32803), 1);
    EXPECT_EQ(SectionAxisOfCommand(32804), 2);
    EXPECT_EQ(SectionAxisOfCommand(32801), -1);
    EXPECT_EQ(SectionAxisOfCommand(32805), -1);
}

TEST(ViewCommandRulesTest, AnnotationTogglesBetweenOffAndItsUsualFaintness)
{
    // Any nonzero alpha turns off. Only exactly zero turns back on, always to 0.15, so toggling
    // twice from 0.6 ends at 0.15.
    for (float shown : {0.15f, 0.01f, 0.6f, 1.0f})
        EXPECT_EQ(ToggledAnnotationAlpha(shown), 0.0f) << shown;
    EXPECT_EQ(ToggledAnnotationAlpha(0.0f), 0.15f);
    EXPECT_EQ(ToggledAnnotationAlpha(ToggledAnnotationAlpha(0.6f)), 0.15f);
}

TEST(ViewCommandRulesTest, FullResolutionImageNeedsSectionImagesTheDataViewAndASeedOrProbe)
{
    struct Case
    {
        bool sectionImages, dataView, seedSpace, probe, expected;
    };
    // Section images and the data view are both required; then either a seed space or a probe is
    // enough.
    const Case cases[] = {
        {true, true, true, false, true},   {true, true, false, true, true},   {true, true, true, true, true},
        {true, true, false, false, false}, {true, false, true, true, false}, {false, true, true, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFullResolutionImageEnabled(c.sectionImages, c.dataView, c.seedSpace, c.probe), c.expected)
            << c.sectionImages << c.dataView << c.seedSpace << c.probe;
}

TEST(ViewCommandRulesTest, CenterOnSelectionPrefersTheProbeAndNeedsTheStructuresOwnBit)
{
    BrainStructure parent;
    parent.index = 3;
    parent.selfMask = StructureMask::SingleBit(3);
    BrainStructure child;
    child.index = 70;
    child.selfMask = StructureMask::SingleBit(70);
    child.parent = &parent;
    // Only bits 3 and 70 are set by hand, so IsStructureShown must test the structure's exact bit;
    // a null structure is never shown.
    StructureMask shown(2);
    shown.SetBit(3);
    EXPECT_TRUE(IsStructureShown(&parent, shown));
    // The parent's bit does not show the child.
    EXPECT_FALSE(IsStructureShown(&child, shown));
    EXPECT_FALSE(IsStructureShown(nullptr, shown));
    shown.SetBit(70);
    EXPECT_TRUE(IsStructureShown(&child, shown));

    struct Case
    {
        bool probe, probeDataSet, structureShown;
        CenterTarget target;
    };
    // With a probe, the target is the probe point if its data set is present, else None, whatever
    // the structure. Without a probe, the structure is the target only when shown.
    const Case cases[] = {
        {true, true, true, CenterTarget::ProbePoint},   {true, true, false, CenterTarget::ProbePoint},
        {true, false, true, CenterTarget::None},        {false, false, true, CenterTarget::Structure},
        {false, true, true, CenterTarget::Structure},   {false, false, false, CenterTarget::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseCenterTarget(c.probe, c.probeDataSet, c.structureShown), c.target)
            << c.probe << c.probeDataSet << c.structureShown;

    // The first argument is required; after it, either of the other two is enough.
    EXPECT_TRUE(IsCenterOnSelectionEnabled(true, true, false));
    EXPECT_TRUE(IsCenterOnSelectionEnabled(true, false, true));
    EXPECT_FALSE(IsCenterOnSelectionEnabled(true, false, false));
    EXPECT_FALSE(IsCenterOnSelectionEnabled(false, true, true));
}

}
