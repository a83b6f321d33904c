#pragma once

#include "atlas/StructureMask.h"

struct BrainStructure;

// What a click in a structure row's check boxes does to the model's atlas
// structures ("A": shown as meshes) and expression filter ("D": data shown
// inside), worked out on copies of the model's masks.
struct StructureToggle
{
    // False: the model is left alone.
    bool changesModel = false;
    // The structure's row becomes the selection.
    bool selectsRow = false;
    StructureMask set;
};

// In the hierarchy, Ctrl switches the structure with its siblings, and on a
// microarray atlas a plain click switches the whole subtree; elsewhere the
// structure alone.
StructureToggle ToggleAtlasStructure(const StructureMask& atlasStructures, const BrainStructure& structure,
                                     bool hierarchical, bool ctrl, bool microarrayAtlas);
// In the hierarchy, Ctrl switches the structure with its siblings and a plain
// click the whole subtree; in the alphabetical list the structure alone.
StructureToggle ToggleExpressionFilter(const StructureMask& expressionFilter, const BrainStructure& structure,
                                       bool hierarchical, bool ctrl);

enum class StructureIconColumn { kSwatch, kShowStructure, kShowData };

// What a click on a row's icon does, decided when it happens; the toggles
// themselves run after the click has been handled.
struct StructureClick
{
    bool selectsRow = false;
    bool togglesAtlasStructure = false;
    bool togglesExpressionFilter = false;
};

// `structure` is the row's, null for a row without one; `displayFlag` is
// whether the atlas lets its structures be switched as meshes.
StructureClick DecideStructureClick(StructureIconColumn column, bool dataViewActive, const BrainStructure* structure,
                                    bool displayFlag);

// Structures of the microarray atlas are never switched as meshes by a click.
bool StructureDisplayFlag(int atlasId);
bool IsMicroarrayAtlas(int atlasId);
