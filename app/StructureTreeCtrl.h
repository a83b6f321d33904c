#pragma once

#include <wx/dataview.h>

class CCorvaneView;
struct BrainStructure;

// One of the two structure lists of an atlas window: the alphabetical list
// or the hierarchy. Each row is a structure with its name, its colour
// swatch and the "A" (shown as a mesh) and "D" (data shown inside it) check
// boxes; the view handles what the rows' clicks and keys mean.
class StructureTreeCtrl : public wxDataViewCtrl
{
public:
    StructureTreeCtrl(CCorvaneView* view, int id, bool hierarchical);

    bool IsHierarchical() const { return hierarchical; }

private:
    CCorvaneView* view;
    bool hierarchical;
};
