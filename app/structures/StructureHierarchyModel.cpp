#include "app/structures/StructureHierarchyModel.h"

#include "atlas/BrainStructure.h"

StructureHierarchyModel::StructureHierarchyModel(const StructureTreeListener* listener)
    : StructureRows(listener, true)
{
}

wxDataViewItem StructureHierarchyModel::ItemOf(const BrainStructure* structure)
{
    return wxDataViewItem(const_cast<BrainStructure*>(structure));
}

void StructureHierarchyModel::SetTopLevel(std::vector<const BrainStructure*> structures)
{
    topLevel = std::move(structures);
    // The control takes the model away from its tree view while it swaps the
    // rows, and the empty index leaves every question of that time to the
    // toolkit's own glue.
    index.Build({});
    Cleared();
    index.Build(topLevel);
}

const BrainStructure* StructureHierarchyModel::StructureOf(const wxDataViewItem& item) const
{
    return static_cast<const BrainStructure*>(item.GetID());
}

// Each structure is a row once, so the index finds the row a depth-first
// search would.
wxDataViewItem StructureHierarchyModel::FindItem(const BrainStructure* structure) const
{
    return index.Contains(structure) ? ItemOf(structure) : wxDataViewItem();
}

void StructureHierarchyModel::GetValue(wxVariant& value, const wxDataViewItem& item, unsigned column) const
{
    GetCellValue(value, *StructureOf(item), column);
}

bool StructureHierarchyModel::SetValue(const wxVariant&, const wxDataViewItem&, unsigned)
{
    return false;
}

wxDataViewItem StructureHierarchyModel::GetParent(const wxDataViewItem& item) const
{
    const BrainStructure* parent = index.ParentOf(StructureOf(item));
    return parent ? ItemOf(parent) : wxDataViewItem();
}

bool StructureHierarchyModel::IsContainer(const wxDataViewItem& item) const
{
    const BrainStructure* structure = StructureOf(item);
    return !structure || !structure->children.empty();
}

bool StructureHierarchyModel::HasContainerColumns(const wxDataViewItem&) const
{
    return true;
}

unsigned StructureHierarchyModel::GetChildren(const wxDataViewItem& item, wxDataViewItemArray& children) const
{
    const BrainStructure* structure = StructureOf(item);
    const std::vector<const BrainStructure*>& rows = structure ? structure->children : topLevel;
    children.reserve(children.size() + rows.size());
    for (const BrainStructure* row : rows)
        children.push_back(ItemOf(row));
    return static_cast<unsigned>(rows.size());
}
