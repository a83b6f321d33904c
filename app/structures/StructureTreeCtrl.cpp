/*
 * Shows brain structures in a data view, either as a flat alphabetical list or as a hierarchy,
 * with a name, a swatch and two check boxes on each row. The constructor picks one model: the
 * hierarchy's model also serves as the rows, and otherwise a list model does. For the hierarchy,
 * the tree view's model is registered so that its row lookups come from the hierarchy's index.
 * ShowStructures suspends those lookups while the rows are replaced, then resumes them, dropping
 * the index for good when its checks fail, and only then expands rows. A button-press handler on
 * the tree view passes left presses on the check boxes to the listener, ahead of the view's own
 * selection handling.
 */
#include "app/structures/StructureTreeCtrl.h"

#include "app/structures/StructureCellRenderers.h"
#include "app/structures/StructureHierarchyModel.h"
#include "app/structures/StructureListModel.h"
#include "app/structures/StructureListRules.h"
#include "app/structures/StructureTreeListener.h"
#include "app/structures/TreeModelLookups.h"
#include "atlas/BrainStructure.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <memory>

// Members are initialized in the order they are declared, so `hierarchy` exists before `rows`
// reads it, and a hierarchical control uses one model for both.
StructureTreeCtrl::StructureTreeCtrl(wxWindow* parent, int id, bool hierarchical, StructureTreeListener* listener,
                                     const StructureIconColumns& columns)
    : wxDataViewCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxDV_NO_HEADER | wxDV_SINGLE | wxBORDER_SUNKEN),
      listener(listener), hierarchical(hierarchical), columns(columns),
      hierarchy(hierarchical ? new StructureHierarchyModel(listener) : nullptr),
      rows(hierarchy ? static_cast<StructureRows*>(hierarchy) : new StructureListModel(listener)),
      indexedModel(nullptr)
{
    AssociateModel(rows->GetModel());
    // AssociateModel took its own reference, so dropping this one leaves the control as the
    // model's only owner, and the model goes away with it.
    rows->GetModel()->DecRef();
    AddColumns();
    GtkTreeView* treeView = GTK_TREE_VIEW(GtkGetTreeView());
    // Only the hierarchy registers; when registration is refused, `indexedModel` stays null and
    // the glue answers every lookup.
    if (hierarchy && AnswerRowLookupsFromIndex(gtk_tree_view_get_model(treeView), &hierarchy->GetIndex()))
        indexedModel = gtk_tree_view_get_model(treeView);
    // The hierarchy draws its lines; the flat list needs no room for
    // expanders.
    gtk_tree_view_set_enable_tree_lines(treeView, hierarchical);
    gtk_tree_view_set_show_expanders(treeView, hierarchical);
    gtk_tree_view_set_search_column(treeView, StructureRows::kNameColumn);
    // Ahead of the tree's own handling, which would select the row of a
    // plain click on a box and only change the selection on a Ctrl+click.
    g_signal_connect(treeView, "button-press-event", G_CALLBACK(&StructureTreeCtrl::OnButtonPress), this);
}

StructureTreeCtrl::~StructureTreeCtrl()
{
    if (indexedModel)
        StopAnsweringRowLookups(indexedModel);
    // Disconnecting by `this` stops the press handler from being called with a destroyed control.
    g_signal_handlers_disconnect_by_data(GtkGetTreeView(), this);
}

void StructureTreeCtrl::AddColumns()
{
    AppendColumn(new wxDataViewColumn(wxString(), new wxDataViewTextRenderer(), StructureRows::kNameColumn,
                                      columns.nameColumnWidth, wxALIGN_LEFT, 0));
    // The swatch column and both check-box columns share one width, which the renderers' box
    // geometry also relies on.
    const int iconColumnWidth = GetIconColumnWidth(columns);
    AppendColumn(new wxDataViewColumn(wxString(), new StructureSwatchRenderer(columns),
                                      StructureRows::kSwatchColumn, iconColumnWidth, wxALIGN_CENTER, 0));
    AppendColumn(new wxDataViewColumn(wxString(),
                                      new StructureCheckRenderer(StructureIconColumn::kShowStructure, columns),
                                      StructureRows::kShowStructureColumn, iconColumnWidth, wxALIGN_CENTER, 0));
    AppendColumn(new wxDataViewColumn(wxString(), new StructureCheckRenderer(StructureIconColumn::kShowData, columns),
                                      StructureRows::kShowDataColumn, iconColumnWidth, wxALIGN_CENTER, 0));
    AppendColumn(new wxDataViewColumn(wxString(), new wxDataViewTextRenderer(), StructureRows::kFillerColumn,
                                      0, wxALIGN_LEFT, 0));
}

void StructureTreeCtrl::ShowStructures(std::vector<const BrainStructure*> topLevel, int expandLevel)
{
    Freeze();
    if (indexedModel)
        SuspendRowLookups(indexedModel);
    rows->SetTopLevel(std::move(topLevel));
    // Clearing the rows is where another glue could replace its model or
    // its stamp: when a check fails, the glue answers for good.
    if (indexedModel && !ResumeRowLookups(GTK_TREE_VIEW(GtkGetTreeView()), indexedModel))
        indexedModel = nullptr;
    // Expanding runs only after resuming, because it needs the glue's branches, which the resume
    // step builds.
    if (hierarchy)
        ExpandFromLevel(expandLevel);
    Thaw();
}

// Parents before their children: a row can only open below an open parent.
// Each row opens by its path from the index, which the control would find
// by searching the row's siblings.
void StructureTreeCtrl::ExpandFromLevel(int expandLevel)
{
    GtkTreeView* treeView = GTK_TREE_VIEW(GtkGetTreeView());
    const StructureTreeIndex& index = hierarchy->GetIndex();
    // The list is reversed so that popping from the back visits top-level rows in order: [A, B, C]
    // becomes [C, B, A], and A comes out first.
    std::vector<const BrainStructure*> pending(rows->GetTopLevel().rbegin(), rows->GetTopLevel().rend());
    while (!pending.empty()) {
        const BrainStructure* structure = pending.back();
        pending.pop_back();
        // A row that does not start expanded also skips its descendants, which could not open
        // below a closed parent.
        if (!StartsExpanded(*structure, expandLevel))
            continue;
        std::vector<int> positions = index.PathOf(structure);
        GtkTreePath* path = gtk_tree_path_new_from_indicesv(positions.data(), positions.size());
        gtk_tree_view_expand_row(treeView, path, FALSE);
        gtk_tree_path_free(path);
        // Children are pushed in reverse, so the first child is handled next; this keeps the walk
        // depth-first, with each parent opened before its children.
        pending.insert(pending.end(), structure->children.rbegin(), structure->children.rend());
    }
}

bool StructureTreeCtrl::SelectStructure(const BrainStructure* structure)
{
    const wxDataViewItem item = rows->FindItem(structure);
    // A structure without a row leaves the selection and the scroll position as they were.
    if (!item.IsOk())
        return false;
    EnsureVisible(item);
    Select(item);
    return true;
}

const BrainStructure* StructureTreeCtrl::GetSelectedStructure() const
{
    return rows->StructureOf(GetSelection());
}

wxDataViewItem StructureTreeCtrl::ItemOf(const BrainStructure* structure) const
{
    return rows->FindItem(structure);
}

const BrainStructure* StructureTreeCtrl::StructureOf(const wxDataViewItem& item) const
{
    return rows->StructureOf(item);
}

const std::vector<const BrainStructure*>& StructureTreeCtrl::GetTopLevel() const
{
    return rows->GetTopLevel();
}

// The rows are drawn in the tree view's own window, which a refresh of a
// part of this control does not reach: that window is invalidated itself.
// Before it exists there is nothing drawn to bring up to date.
void StructureTreeCtrl::RefreshCheckBoxes()
{
    GdkWindow* rowsWindow = gtk_tree_view_get_bin_window(GTK_TREE_VIEW(GtkGetTreeView()));
    if (!rowsWindow)
        return;
    // The invalidated strip runs from the check-box columns' left edge to the window's right edge.
    // For example, left 150 in a window 200 wide gives width 50; in a window 100 wide the width is
    // clamped to 0.
    const int left = GetCheckBoxColumnsLeft(columns);
    const GdkRectangle boxes = {left, 0, std::max(0, gdk_window_get_width(rowsWindow) - left),
                                gdk_window_get_height(rowsWindow)};
    gdk_window_invalidate_rect(rowsWindow, &boxes, FALSE);
}

void StructureTreeCtrl::SetIncrementalSearch(bool enabled)
{
    gtk_tree_view_set_enable_search(GTK_TREE_VIEW(GtkGetTreeView()), enabled);
}

int StructureTreeCtrl::OnButtonPress(GtkWidget*, GdkEventButton* event, StructureTreeCtrl* tree)
{
    // Only a single left press in the rows' window is examined; double presses, other buttons and
    // presses elsewhere return FALSE, so the tree view handles them as usual.
    if (event->type != GDK_BUTTON_PRESS || event->button != 1 ||
        event->window != gtk_tree_view_get_bin_window(GTK_TREE_VIEW(tree->GtkGetTreeView())))
        return FALSE;
    // Returning TRUE consumes the press, so the tree view neither selects the row nor changes the
    // selection.
    return tree->TakeCheckBoxPress(static_cast<int>(event->x), static_cast<int>(event->y),
                                   (event->state & GDK_CONTROL_MASK) != 0);
}

bool StructureTreeCtrl::TakeCheckBoxPress(int x, int y, bool ctrl)
{
    GtkTreeView* treeView = GTK_TREE_VIEW(GtkGetTreeView());
    GtkTreePath* path = nullptr;
    GtkTreeViewColumn* column = nullptr;
    // A press below the last row lies on no row, and the tree view handles it.
    if (!gtk_tree_view_get_path_at_pos(treeView, x, y, &path, &column, nullptr, nullptr))
        return false;
    // The path is freed on every return from here on.
    std::unique_ptr<GtkTreePath, void (*)(GtkTreePath*)> ownedPath(path, gtk_tree_path_free);
    StructureIconColumn iconColumn;
    // Presses on the name, swatch or filler columns fall through to the tree view.
    if (column == gtk_tree_view_get_column(treeView, StructureRows::kShowStructureColumn))
        iconColumn = StructureIconColumn::kShowStructure;
    else if (column == gtk_tree_view_get_column(treeView, StructureRows::kShowDataColumn))
        iconColumn = StructureIconColumn::kShowData;
    else
        return false;
    GdkRectangle area;
    gtk_tree_view_get_cell_area(treeView, path, column, &area);
    const wxRect cell(area.x, area.y, area.width, area.height);
    // A press inside a check-box column but outside the box itself counts as a plain row click.
    if (!GetCheckBoxRectInCell(cell, iconColumn, columns).Contains(x, y))
        return false;
    listener->StructureIconClicked(*this, rows->StructureOf(GTKPathToItem(path)), iconColumn, ctrl);
    return true;
}
