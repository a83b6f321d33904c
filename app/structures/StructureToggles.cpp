/*
 * Works out what a click on a row's A or D switch does, on a copy of the model's mask that the
 * caller hands back to the model. DecideStructureClick chooses at click time which toggles apply.
 * ToggleAtlasStructure and ToggleExpressionFilter then build the new mask and say whether to
 * select the row and whether to change the model. When siblings or a subtree switch, they all take
 * the clicked structure's new state rather than each flipping its own.
 */
#include "app/structures/StructureToggles.h"

#include "atlas/BrainStructure.h"

namespace {

constexpr int kMicroarrayAtlasId = 351;

bool HasOwnBit(const StructureMask& set, const BrainStructure& structure)
{
    return set.Intersects(structure.selfMask);
}

// Every sibling takes the clicked structure's new state; false for a root,
// which has no siblings to switch.
bool SwitchSiblings(StructureMask& set, const BrainStructure& structure)
{
    if (!structure.parent)
        return false;
    // Sets or clears all of the parent's children at once, to the opposite of the clicked
    // structure's current bit.
    set.Merge(structure.parent->GetChildrenMask(), !HasOwnBit(set, structure));
    return true;
}

void SwitchSubtree(StructureMask& set, const BrainStructure& structure)
{
    set.Merge(structure.GetSubtreeMask(), !HasOwnBit(set, structure));
}

}

StructureToggle ToggleAtlasStructure(const StructureMask& atlasStructures, const BrainStructure& structure,
                                     bool hierarchical, bool ctrl, bool microarrayAtlas)
{
    // Starts as changing the model and not selecting the row; toggle.set is a copy, edited in
    // place.
    StructureToggle toggle{true, false, atlasStructures};
    if (hierarchical && ctrl) {
        // A Ctrl-click on a root switches nothing and only selects its row.
        toggle.selectsRow = !SwitchSiblings(toggle.set, structure);
    } else if (hierarchical && microarrayAtlas) {
        SwitchSubtree(toggle.set, structure);
    } else {
        const bool shown = HasOwnBit(toggle.set, structure);
        toggle.set.Merge(structure.selfMask, !shown);
        // The row is selected only when the structure is being switched on.
        toggle.selectsRow = !shown;
    }
    return toggle;
}

StructureToggle ToggleExpressionFilter(const StructureMask& expressionFilter, const BrainStructure& structure,
                                       bool hierarchical, bool ctrl)
{
    // Every case here selects the row.
    StructureToggle toggle{true, true, expressionFilter};
    if (hierarchical && ctrl)
        toggle.changesModel = SwitchSiblings(toggle.set, structure);
    else if (hierarchical)
        SwitchSubtree(toggle.set, structure);
    else
        toggle.set.Merge(structure.selfMask, !HasOwnBit(toggle.set, structure));
    return toggle;
}

StructureClick DecideStructureClick(StructureIconColumn column, bool dataViewActive, const BrainStructure* structure,
                                    bool displayFlag)
{
    StructureClick click;
    // The A switch acts only while the scene is in front, and it selects its row even when it may
    // not toggle. A swatch click does nothing.
    if (column == StructureIconColumn::kShowStructure && dataViewActive) {
        click.selectsRow = true;
        click.togglesAtlasStructure = structure && displayFlag;
    } else if (column == StructureIconColumn::kShowData) {
        // A row without a structure has nothing to put in the filter.
        click.togglesExpressionFilter = structure != nullptr;
    }
    return click;
}

bool StructureDisplayFlag(int atlasId)
{
    return !IsMicroarrayAtlas(atlasId);
}

bool IsMicroarrayAtlas(int atlasId)
{
    return atlasId == kMicroarrayAtlasId;
}
