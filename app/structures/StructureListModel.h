#pragma once

#include "app/structures/StructureRows.h"

#include <wx/dataview.h>

// The rows of the alphabetical list, all at the top level. The control finds
// a row by its position, so filling and drawing take the same time a row
// however long the list.
class StructureListModel : public wxDataViewVirtualListModel, public StructureRows
{
public:
    explicit StructureListModel(const StructureTreeListener* listener);

    void SetTopLevel(std::vector<const BrainStructure*> structures) override;
    const BrainStructure* StructureOf(const wxDataViewItem& item) const override;
    wxDataViewItem FindItem(const BrainStructure* structure) const override;
    wxDataViewModel* GetModel() override { return this; }

    void GetValueByRow(wxVariant& value, unsigned row, unsigned column) const override;
    bool SetValueByRow(const wxVariant& value, unsigned row, unsigned column) override;
};
