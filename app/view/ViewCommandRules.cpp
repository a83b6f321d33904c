/*
 * Decides the enabled state or target of an atlas window's Edit, section, annotation and centring
 * commands from flags that the caller gathers, with no state of its own.
 */
#include "app/view/ViewCommandRules.h"

#include "atlas/BrainStructure.h"
#include "atlas/StructureMask.h"

namespace {

// The ids of the three section commands; SectionAxisOfCommand maps any other id to -1.
constexpr int kCoronalSectionsCommand = 32802;
constexpr int kHorizontalSectionsCommand = 32803;
constexpr int kSagittalSectionsCommand = 32804;
constexpr float kShownAnnotationAlpha = 0.15f;

}

std::optional<bool> IsCopyEnabled(const EditContext& context)
{
    // While the side panel shows bookmarks, Copy is left untouched, whatever has the focus.
    if (!context.hasActiveStructureList)
        return std::nullopt;
    switch (context.focus) {
    case EditFocus::FindField:
        return context.findFieldHasSelection;
    case EditFocus::StructureList:
        return context.structureSelected;
    case EditFocus::DataList:
        return context.dataRowsSelected;
    // Any other focus disables Copy instead of leaving it alone.
    case EditFocus::Other:
        break;
    }
    return false;
}

std::optional<bool> IsCutEnabled(const EditContext& context)
{
    // Cut and Paste are decided only for the find field; anywhere else, the item keeps its state.
    if (context.focus != EditFocus::FindField)
        return std::nullopt;
    return context.findFieldHasSelection;
}

std::optional<bool> IsPasteEnabled(const EditContext& context)
{
    if (context.focus != EditFocus::FindField)
        return std::nullopt;
    return context.clipboardHasText;
}

bool IsSelectAllEnabled(const EditContext& context)
{
    // A data list with rows enables Select All whatever has the focus.
    return context.focus == EditFocus::FindField || context.dataListHasRows;
}

int SectionAxisOfCommand(int command)
{
    switch (command) {
    case kCoronalSectionsCommand:
        return 0;
    case kHorizontalSectionsCommand:
        return 1;
    case kSagittalSectionsCommand:
        return 2;
    default:
        return -1;
    }
}

float ToggledAnnotationAlpha(float alpha)
{
    // Any positive alpha turns the annotation off; zero or below brings it back at 0.15.
    return alpha > 0 ? 0.0f : kShownAnnotationAlpha;
}

bool IsFullResolutionImageEnabled(bool atlasHasSectionImages, bool dataViewActive, bool hasSeedSpace,
                                  bool hasProbeExpressor)
{
    return atlasHasSectionImages && dataViewActive && (hasSeedSpace || hasProbeExpressor);
}

bool IsStructureShown(const BrainStructure* structure, const StructureMask& atlasStructures)
{
    // A null structure counts as not shown.
    return structure && atlasStructures.Intersects(structure->selfMask);
}

CenterTarget ChooseCenterTarget(bool hasProbeExpressor, bool hasProbeDataSet, bool highlightedStructureShown)
{
    // A probe expressor decides alone: without its data set the result is None, even when a
    // structure is shown.
    if (hasProbeExpressor)
        return hasProbeDataSet ? CenterTarget::ProbePoint : CenterTarget::None;
    return highlightedStructureShown ? CenterTarget::Structure : CenterTarget::None;
}

bool IsCenterOnSelectionEnabled(bool dataViewActive, bool hasProbeExpressor, bool highlightedStructureShown)
{
    // This can enable the command for a probe without a data set, for which ChooseCenterTarget
    // then gives None.
    return dataViewActive && (hasProbeExpressor || highlightedStructureShown);
}
