#pragma once

#include <wx/dataview.h>

#include <vector>

class StructureTreeListener;
struct BrainStructure;

// The rows of a structure list, flat or nested, and what their cells show.
// Each row stands for its `BrainStructure` (not owned).
class StructureRows
{
public:
    // The filler column, always empty, takes the room the list has beyond the
    // others, which keeps the icon columns at their widths.
    enum Column : unsigned { kNameColumn, kSwatchColumn, kShowStructureColumn, kShowDataColumn, kFillerColumn };

    // Check-box values: whether ticked, and whether drawn in the normal look.
    static constexpr long kChecked = 1;
    static constexpr long kEnabled = 2;

    StructureRows(const StructureTreeListener* listener, bool hierarchical);
    virtual ~StructureRows() = default;

    // Replaces the top-level rows and tells the control.
    virtual void SetTopLevel(std::vector<const BrainStructure*> structures) = 0;
    const std::vector<const BrainStructure*>& GetTopLevel() const { return topLevel; }

    // Null for an invalid item.
    virtual const BrainStructure* StructureOf(const wxDataViewItem& item) const = 0;
    // The structure's row, searched depth first through the rows in their
    // order; an invalid item when it has none.
    virtual wxDataViewItem FindItem(const BrainStructure* structure) const = 0;

    virtual wxDataViewModel* GetModel() = 0;

protected:
    void GetCellValue(wxVariant& value, const BrainStructure& structure, unsigned column) const;

    std::vector<const BrainStructure*> topLevel;

private:
    const StructureTreeListener* listener;
    bool hierarchical;
};
