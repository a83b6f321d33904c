/*
 * Presents a tree of brain structures to a wxDataViewCtrl. Each item holds the structure's
 * address, so ItemOf and StructureOf convert both ways without a lookup. SetTopLevel stores the
 * top-level rows as a list of pointers and tells the control to reread everything. Deeper rows
 * come from each structure's children, so GetChildren, GetParent and FindItem all walk the same
 * tree. Cell contents come from GetCellValue of the StructureRows base, which is built here in
 * hierarchical mode.
 */
#include "app/StructureHierarchyModel.h"

#include "atlas/BrainStructure.h"

#include <algorithm>

StructureHierarchyModel::StructureHierarchyModel(const StructureTreeListener* listener)
    : StructureRows(listener, true)
{
}

wxDataViewItem StructureHierarchyModel::ItemOf(const BrainStructure* structure)
{
    // The const_cast only fits the pointer into wxDataViewItem, and StructureOf restores
    // constness; a null pointer gives the invalid item, which stands for the root.
    return wxDataViewItem(const_cast<BrainStructure*>(structure));
}

void StructureHierarchyModel::SetTopLevel(std::vector<const BrainStructure*> structures)
{
    topLevel = std::move(structures);
    Cleared();
}

const BrainStructure* StructureHierarchyModel::StructureOf(const wxDataViewItem& item) const
{
    return static_cast<const BrainStructure*>(item.GetID());
}

// A stack of pending sibling chains rather than recursion, so a deep
// hierarchy cannot exhaust the stack; the next sibling waits below the
// children of the current one.
wxDataViewItem StructureHierarchyModel::FindItem(const BrainStructure* structure) const
{
    struct Chain
    {
        const std::vector<const BrainStructure*>* siblings;
        std::size_t next;
    };
    std::vector<Chain> pending = {{&topLevel, 0}};
    while (!pending.empty()) {
        // The chain is read again from the back on each pass, because the push_back below may move
        // the vector's elements.
        Chain& chain = pending.back();
        if (chain.next == chain.siblings->size()) {
            pending.pop_back();
            continue;
        }
        // Candidates come depth first, parents before children: with top level [A, B] and A's
        // children [A1], the order is A, A1, B.
        const BrainStructure* candidate = (*chain.siblings)[chain.next++];
        if (candidate == structure)
            return ItemOf(candidate);
        if (!candidate->children.empty())
            pending.push_back({&candidate->children, 0});
    }
    return wxDataViewItem();
}

void StructureHierarchyModel::GetValue(wxVariant& value, const wxDataViewItem& item, unsigned column) const
{
    GetCellValue(value, *StructureOf(item), column);
}

bool StructureHierarchyModel::SetValue(const wxVariant&, const wxDataViewItem&, unsigned)
{
    return false;
}

bool StructureHierarchyModel::IsTopLevel(const BrainStructure* structure) const
{
    return std::find(topLevel.begin(), topLevel.end(), structure) != topLevel.end();
}

wxDataViewItem StructureHierarchyModel::GetParent(const wxDataViewItem& item) const
{
    const BrainStructure* structure = StructureOf(item);
    // Membership in the top-level list decides, not a null parent, so a top-level structure that
    // has a parent still hangs from the invisible root.
    if (!structure || IsTopLevel(structure))
        return wxDataViewItem();
    return ItemOf(structure->parent);
}

bool StructureHierarchyModel::IsContainer(const wxDataViewItem& item) const
{
    const BrainStructure* structure = StructureOf(item);
    // The invalid item is the root and always holds the top-level rows.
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
    // Items are appended after any already in the array, and the returned count covers only this
    // item's rows.
    children.reserve(children.size() + rows.size());
    for (const BrainStructure* row : rows)
        children.push_back(ItemOf(row));
    return static_cast<unsigned>(rows.size());
}
