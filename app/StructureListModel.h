#pragma once

#include "app/StructureTreeListener.h"

#include <wx/dataview.h>

#include <vector>

struct BrainStructure;

// The rows of a structure list, each item standing for its `BrainStructure`
// (not owned). A flat list has only top-level rows; a hierarchy shows the
// children of each structure below it.
class StructureListModel : public wxDataViewModel
{
public:
    // The filler column, always empty, takes the room the list has beyond the
    // others, which keeps the icon columns at their widths.
    enum Column : unsigned { kNameColumn, kSwatchColumn, kShowStructureColumn, kShowDataColumn, kFillerColumn };

    StructureListModel(const StructureTreeListener* listener, bool hierarchical);

    // The top-level rows; the control must be told (Cleared) after a change.
    void SetTopLevel(std::vector<const BrainStructure*> structures);
    const std::vector<const BrainStructure*>& GetTopLevel() const { return topLevel; }

    static const BrainStructure* StructureOf(const wxDataViewItem& item);
    static wxDataViewItem ItemOf(const BrainStructure* structure);
    // The structure's row, searched depth first through the rows in their
    // order; an invalid item when it has none.
    wxDataViewItem FindItem(const BrainStructure* structure) const;

    // Check-box values: whether ticked, and whether drawn in the normal look.
    static constexpr long kChecked = 1;
    static constexpr long kEnabled = 2;

    void GetValue(wxVariant& value, const wxDataViewItem& item, unsigned column) const override;
    bool SetValue(const wxVariant& value, const wxDataViewItem& item, unsigned column) override;
    wxDataViewItem GetParent(const wxDataViewItem& item) const override;
    bool IsContainer(const wxDataViewItem& item) const override;
    bool HasContainerColumns(const wxDataViewItem& item) const override;
    unsigned GetChildren(const wxDataViewItem& item, wxDataViewItemArray& children) const override;

private:
    bool IsTopLevel(const BrainStructure* structure) const;

    const StructureTreeListener* listener;
    bool hierarchical;
    std::vector<const BrainStructure*> topLevel;
};
