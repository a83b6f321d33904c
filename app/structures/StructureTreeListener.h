#pragma once

#include "app/structures/StructureToggles.h"

class StructureTreeCtrl;
struct BrainStructure;

// How a structure row's check boxes look.
struct StructureRowChecks
{
    // "A": the structure is shown as a mesh.
    bool shownAsMesh = false;
    // "A" in its normal look rather than disabled.
    bool meshSwitchEnabled = false;
    // "D": data sets are shown inside the structure.
    bool dataShownInside = false;
};

// The owner of a structure list: it says how the rows look and decides what
// a click on a row's icons means.
class StructureTreeListener
{
public:
    virtual ~StructureTreeListener() = default;

    virtual StructureRowChecks GetRowChecks(const BrainStructure& structure) const = 0;
    // A left click inside an icon of the row of `structure`, while the click
    // is being handled.
    virtual void StructureIconClicked(StructureTreeCtrl& tree, const BrainStructure* structure,
                                      StructureIconColumn column, bool ctrl) = 0;
};
