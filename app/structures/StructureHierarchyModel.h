/*
 * Presents the structure hierarchy as a wx tree model whose items are the structures' addresses,
 * with a null item as the invisible root. The index, rebuilt by SetTopLevel, answers parent and
 * membership questions. Children come straight from each structure's own list, or from topLevel
 * for the root. StructureRows supplies the cell values.
 */
#pragma once

#include "app/structures/StructureRows.h"
#include "app/structures/StructureTreeIndex.h"

#include <wx/dataview.h>

// The rows of the hierarchy: the children of each structure below it. Each
// item is its structure's address.
class StructureHierarchyModel : public wxDataViewModel, public StructureRows
{
public:
    explicit StructureHierarchyModel(const StructureTreeListener* listener);

    // Casts const away to make the item; StructureOf casts it back, so item and structure map both
    // ways.
    static wxDataViewItem ItemOf(const BrainStructure* structure);

    const StructureTreeIndex& GetIndex() const { return index; }

    void SetTopLevel(std::vector<const BrainStructure*> structures) override;
    const BrainStructure* StructureOf(const wxDataViewItem& item) const override;
    wxDataViewItem FindItem(const BrainStructure* structure) const override;
    wxDataViewModel* GetModel() override { return this; }

    void GetValue(wxVariant& value, const wxDataViewItem& item, unsigned column) const override;
    // Always false: no cell can be changed through the model.
    bool SetValue(const wxVariant& value, const wxDataViewItem& item, unsigned column) override;
    wxDataViewItem GetParent(const wxDataViewItem& item) const override;
    // The null root is a container; a structure is one only when it has children.
    bool IsContainer(const wxDataViewItem& item) const override;
    bool HasContainerColumns(const wxDataViewItem& item) const override;
    unsigned GetChildren(const wxDataViewItem& item, wxDataViewItemArray& children) const override;

private:
    // Empty while SetTopLevel clears the rows, then filled from the new top level.
    StructureTreeIndex index;
};
