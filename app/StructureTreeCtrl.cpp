/*
 * Builds a structure list control over a StructureListModel, flat or hierarchical, with a name
 * column, a colour swatch and two check-box columns. ShowStructures replaces the rows and, in a
 * hierarchy, reopens the branches that StartsExpanded chooses. SelectStructure and
 * GetSelectedStructure map between rows and structures through the model. IconClicked forwards a
 * click on a row's icon to the listener along with this control. RefreshCheckBoxes repaints only
 * the check-box area.
 */
#include "app/StructureTreeCtrl.h"

#include "app/StructureCellRenderers.h"
#include "app/StructureListModel.h"
#include "app/StructureListRules.h"
#include "app/StructureTreeListener.h"
#include "atlas/BrainStructure.h"

#include <gtk/gtk.h>

#include <algorithm>

StructureTreeCtrl::StructureTreeCtrl(wxWindow* parent, int id, bool hierarchical, StructureTreeListener* listener,
                                     const StructureIconColumns& columns)
    : wxDataViewCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxDV_NO_HEADER | wxDV_SINGLE | wxBORDER_SUNKEN),
      listener(listener), hierarchical(hierarchical), columns(columns),
      model(new StructureListModel(listener, hierarchical))
{
    AssociateModel(model);
    // The control keeps its own reference; dropping the one from new leaves the control as the
    // only owner, while the model pointer stays usable for the control's life.
    model->DecRef();
    AddColumns();
    // The hierarchy draws its lines; the flat list needs no room for
    // expanders.
    GtkTreeView* treeView = GTK_TREE_VIEW(GtkGetTreeView());
    gtk_tree_view_set_enable_tree_lines(treeView, hierarchical);
    gtk_tree_view_set_show_expanders(treeView, hierarchical);
    // Incremental search matches text in the name column.
    gtk_tree_view_set_search_column(treeView, StructureListModel::kNameColumn);
}

void StructureTreeCtrl::AddColumns()
{
    AppendColumn(new wxDataViewColumn(wxString(), new wxDataViewTextRenderer(), StructureListModel::kNameColumn,
                                      columns.nameColumnWidth, wxALIGN_LEFT, 0));
    // The swatch and both check-box columns share one width.
    const int iconColumnWidth = GetIconColumnWidth(columns);
    AppendColumn(new wxDataViewColumn(wxString(), new StructureSwatchRenderer(columns),
                                      StructureListModel::kSwatchColumn, iconColumnWidth, wxALIGN_CENTER, 0));
    AppendColumn(new wxDataViewColumn(
        wxString(), new StructureCheckRenderer(this, StructureIconColumn::kShowStructure, columns),
        StructureListModel::kShowStructureColumn, iconColumnWidth, wxALIGN_CENTER, 0));
    AppendColumn(new wxDataViewColumn(wxString(),
                                      new StructureCheckRenderer(this, StructureIconColumn::kShowData, columns),
                                      StructureListModel::kShowDataColumn, iconColumnWidth, wxALIGN_CENTER, 0));
}

void StructureTreeCtrl::ShowStructures(std::vector<const BrainStructure*> topLevel, int expandLevel)
{
    // Freezing keeps the control from redrawing between clearing the rows and expanding them.
    Freeze();
    model->SetTopLevel(std::move(topLevel));
    // Cleared makes the control drop its old items and read the new rows, which must happen before
    // Expand can find them.
    model->Cleared();
    if (hierarchical)
        ExpandFromLevel(expandLevel);
    Thaw();
}

// Parents before their children: a row can only open below an open parent.
void StructureTreeCtrl::ExpandFromLevel(int expandLevel)
{
    // The stack is seeded in reverse, so its back, which is taken first, is the first top-level
    // row.
    std::vector<const BrainStructure*> pending(model->GetTopLevel().rbegin(), model->GetTopLevel().rend());
    while (!pending.empty()) {
        const BrainStructure* structure = pending.back();
        pending.pop_back();
        // A row that stays closed is skipped with its whole subtree, since its children are never
        // pushed.
        if (!StartsExpanded(*structure, expandLevel))
            continue;
        Expand(StructureListModel::ItemOf(structure));
        // Children go in reversed for the same reason: with top level [A, B] and A expanded with
        // children [A1, A2], the stack becomes [B, A2, A1], and A1 is handled next.
        pending.insert(pending.end(), structure->children.rbegin(), structure->children.rend());
    }
}

bool StructureTreeCtrl::SelectStructure(const BrainStructure* structure)
{
    const wxDataViewItem item = model->FindItem(structure);
    // The result is false when the structure has no row, such as a child in the flat list.
    if (!item.IsOk())
        return false;
    EnsureVisible(item);
    Select(item);
    return true;
}

const BrainStructure* StructureTreeCtrl::GetSelectedStructure() const
{
    // An empty selection gives the invalid item, whose ID is null, so the result is null.
    return StructureListModel::StructureOf(GetSelection());
}

void StructureTreeCtrl::RefreshCheckBoxes()
{
    const wxSize size = GetClientSize();
    const int left = GetCheckBoxColumnsLeft(columns);
    // Only the strip from the check-box columns' left edge to the right side is repainted. max
    // keeps the width at 0 when the client area is narrower than that edge, for example a width of
    // 200 with the edge at 250.
    RefreshRect(wxRect(left, 0, std::max(0, size.x - left), size.y));
}

void StructureTreeCtrl::SetIncrementalSearch(bool enabled)
{
    gtk_tree_view_set_enable_search(GTK_TREE_VIEW(GtkGetTreeView()), enabled);
}

void StructureTreeCtrl::IconClicked(const BrainStructure* structure, StructureIconColumn column, bool ctrl)
{
    listener->StructureIconClicked(*this, structure, column, ctrl);
}
