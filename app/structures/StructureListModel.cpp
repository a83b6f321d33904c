/*
 * Adapts the flat alphabetical rows to the wx virtual list model. Items are positions in topLevel,
 * and cell values come from the shared StructureRows code.
 */
#include "app/structures/StructureListModel.h"

#include <algorithm>

StructureListModel::StructureListModel(const StructureTreeListener* listener) : StructureRows(listener, false) {}

void StructureListModel::SetTopLevel(std::vector<const BrainStructure*> structures)
{
    topLevel = std::move(structures);
    // topLevel is replaced before Reset, so the control's new rows index the new vector.
    Reset(static_cast<unsigned>(topLevel.size()));
}

// An invalid item has no row: its position comes out past the end.
const BrainStructure* StructureListModel::StructureOf(const wxDataViewItem& item) const
{
    const unsigned row = GetRow(item);
    return row < topLevel.size() ? topLevel[row] : nullptr;
}

wxDataViewItem StructureListModel::FindItem(const BrainStructure* structure) const
{
    const auto found = std::find(topLevel.begin(), topLevel.end(), structure);
    // A linear search: a structure filtered out of the list yields an invalid item.
    return found == topLevel.end() ? wxDataViewItem() : GetItem(static_cast<unsigned>(found - topLevel.begin()));
}

void StructureListModel::GetValueByRow(wxVariant& value, unsigned row, unsigned column) const
{
    GetCellValue(value, *topLevel[row], column);
}

bool StructureListModel::SetValueByRow(const wxVariant&, unsigned, unsigned)
{
    // Cells are never written through the model. Switch clicks reach the panel as icon clicks
    // instead, so every write is refused.
    return false;
}
