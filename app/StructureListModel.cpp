/*
 * Serves one structure list to a wxDataViewCtrl, either flat or as a tree, according to the
 * hierarchical flag fixed at construction. Items carry the structure's address, so StructureOf and
 * ItemOf convert without a lookup. The flag decides whether FindItem, GetParent, IsContainer and
 * GetChildren look below the top-level rows. GetValue builds most cells from the structure itself,
 * but asks the listener for the check-box state on every call.
 */
#include "app/StructureListModel.h"

#include "app/StructureListRules.h"
#include "atlas/BrainStructure.h"

#include <algorithm>

StructureListModel::StructureListModel(const StructureTreeListener* listener, bool hierarchical)
    : listener(listener), hierarchical(hierarchical)
{
}

void StructureListModel::SetTopLevel(std::vector<const BrainStructure*> structures)
{
    topLevel = std::move(structures);
}

const BrainStructure* StructureListModel::StructureOf(const wxDataViewItem& item)
{
    return static_cast<const BrainStructure*>(item.GetID());
}

wxDataViewItem StructureListModel::ItemOf(const BrainStructure* structure)
{
    return wxDataViewItem(const_cast<BrainStructure*>(structure));
}

// A stack of pending sibling chains rather than recursion, so a deep
// hierarchy cannot exhaust the stack; the next sibling waits below the
// children of the current one.
wxDataViewItem StructureListModel::FindItem(const BrainStructure* structure) const
{
    struct Chain
    {
        const std::vector<const BrainStructure*>* siblings;
        std::size_t next;
    };
    std::vector<Chain> pending = {{&topLevel, 0}};
    while (!pending.empty()) {
        Chain& chain = pending.back();
        if (chain.next == chain.siblings->size()) {
            pending.pop_back();
            continue;
        }
        const BrainStructure* candidate = (*chain.siblings)[chain.next++];
        if (candidate == structure)
            return ItemOf(candidate);
        // In a flat list a structure's children are not rows, so only the top-level list is
        // searched.
        if (hierarchical && !candidate->children.empty())
            pending.push_back({&candidate->children, 0});
    }
    return wxDataViewItem();
}

void StructureListModel::GetValue(wxVariant& value, const wxDataViewItem& item, unsigned column) const
{
    const BrainStructure& structure = *StructureOf(item);
    // The hierarchy shows shortName and the flat list the full name, each formatted with the
    // acronym by StructureRowText.
    if (column == kNameColumn) {
        value = wxString::FromUTF8(StructureRowText(hierarchical ? structure.shortName : structure.name,
                                                    structure.acronym));
        return;
    }
    if (column == kFillerColumn) {
        value = wxString();
        return;
    }
    if (column == kSwatchColumn) {
        // The swatch travels as a long holding the packed RGB value of the structure's colour.
        value = static_cast<long>(wxColour(structure.red, structure.green, structure.blue).GetRGB());
        return;
    }
    // Any column not matched above is a check-box column. The listener is asked each time, so the
    // values follow its current state without the model storing them.
    const StructureRowChecks checks = listener->GetRowChecks(structure);
    // Values combine the two flags. A mesh shown while its switch is disabled gives 1 (kChecked
    // alone). The data column is always enabled, giving 3 when ticked and 2 when not.
    if (column == kShowStructureColumn)
        value = (checks.shownAsMesh ? kChecked : 0) | (checks.meshSwitchEnabled ? kEnabled : 0);
    else
        value = (checks.dataShownInside ? kChecked : 0) | kEnabled;
}

bool StructureListModel::SetValue(const wxVariant&, const wxDataViewItem&, unsigned)
{
    // No edit is taken through the model, so check boxes change only through the listener's state.
    return false;
}

bool StructureListModel::IsTopLevel(const BrainStructure* structure) const
{
    return std::find(topLevel.begin(), topLevel.end(), structure) != topLevel.end();
}

wxDataViewItem StructureListModel::GetParent(const wxDataViewItem& item) const
{
    const BrainStructure* structure = StructureOf(item);
    // A flat list has no nesting, so every row reports the root as its parent.
    if (!hierarchical || !structure || IsTopLevel(structure))
        return wxDataViewItem();
    return ItemOf(structure->parent);
}

bool StructureListModel::IsContainer(const wxDataViewItem& item) const
{
    const BrainStructure* structure = StructureOf(item);
    return !structure || (hierarchical && !structure->children.empty());
}

bool StructureListModel::HasContainerColumns(const wxDataViewItem&) const
{
    return true;
}

unsigned StructureListModel::GetChildren(const wxDataViewItem& item, wxDataViewItemArray& children) const
{
    const BrainStructure* structure = StructureOf(item);
    const std::vector<const BrainStructure*>& rows = structure ? structure->children : topLevel;
    // A flat list's rows have no children, even when their structures do.
    if (structure && !hierarchical)
        return 0;
    children.reserve(children.size() + rows.size());
    for (const BrainStructure* row : rows)
        children.push_back(ItemOf(row));
    return static_cast<unsigned>(rows.size());
}
