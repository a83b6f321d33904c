/*
 * Ties a GTK wxDataViewCtrl to a DataListModel: one column drawn by DataListRowRenderer, no
 * type-ahead search, and a raw GTK button-press handler that reports left presses on a row's check
 * box or colour marker to the listener. GetCellRect measures a row in the coordinates of the tree
 * view's rows area. GetRowScreenRect checks the row, builds its GTK path and moves that rectangle
 * to screen coordinates.
 */
#include "app/datalist/DataListCtrl.h"

#include "app/datalist/DataListListener.h"
#include "app/datalist/DataListRowRenderer.h"

#include <gtk/gtk.h>

#include <memory>

namespace {

using OwnedPath = std::unique_ptr<GtkTreePath, void (*)(GtkTreePath*)>;

}

DataListCtrl::DataListCtrl(wxWindow* parent, int id, int columnWidth, DataListIconSize icon,
                           DataListModel::ModelSource source, DataListListener* listener)
    : wxDataViewCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxDV_NO_HEADER | wxDV_MULTIPLE | wxBORDER_THEME),
      icon(icon), listener(listener), rows(new DataListModel(std::move(source)))
{
    AssociateModel(rows);
    // AssociateModel takes its own reference to the model, so dropping the creation reference
    // leaves the control as the model's only owner.
    rows->DecRef();
    AppendColumn(new wxDataViewColumn("Name", new DataListRowRenderer(*rows, icon, columnWidth), 0, columnWidth,
                                      wxALIGN_LEFT, 0));
    GtkTreeView* treeView = GTK_TREE_VIEW(GtkGetTreeView());
    gtk_tree_view_set_enable_search(treeView, false);
    // The control is passed as the user data; the destructor disconnects by that pointer so GTK
    // cannot call into a destroyed control.
    g_signal_connect(treeView, "button-press-event", G_CALLBACK(&DataListCtrl::OnButtonPress), this);
}

DataListCtrl::~DataListCtrl()
{
    g_signal_handlers_disconnect_by_data(GtkGetTreeView(), this);
}

wxRect DataListCtrl::GetCellRect(GtkTreePath* path)
{
    GtkTreeView* treeView = GTK_TREE_VIEW(GtkGetTreeView());
    GdkRectangle area;
    gtk_tree_view_get_cell_area(treeView, path, gtk_tree_view_get_column(treeView, 0), &area);
    // A row the tree view has not laid out yet.
    if (area.height <= 0)
        return {};
    int xPad = 0;
    int yPad = 0;
    gtk_cell_renderer_get_padding(GetColumn(0)->GetRenderer()->GetGtkHandle(), &xPad, &yPad);
    // Shrunk by the renderer's padding to where it draws: a 200 × 20 area at 0,0 with padding 2
    // and 1 becomes 196 × 18 at 2,1.
    return wxRect(area.x, area.y, area.width, area.height).Deflate(xPad, yPad);
}

wxRect DataListCtrl::GetRowScreenRect(int row)
{
    if (row < 0 || row >= rows->GetRowCount())
        return {};
    GtkTreeView* treeView = GTK_TREE_VIEW(GtkGetTreeView());
    // Null until the tree view has a window for its rows, before it is shown.
    GdkWindow* rowsArea = gtk_tree_view_get_bin_window(treeView);
    if (!rowsArea)
        return {};
    // OwnedPath frees the path on each return below.
    OwnedPath path(gtk_tree_path_new_from_indices(row, -1), gtk_tree_path_free);
    wxRect cell = GetCellRect(path.get());
    if (cell.IsEmpty())
        return {};
    int originX = 0;
    int originY = 0;
    // The rows area's screen origin turns the rectangle from rows-area to screen coordinates.
    gdk_window_get_origin(rowsArea, &originX, &originY);
    cell.Offset(originX, originY);
    return cell;
}

// A press on an icon is only reported: the tree view goes on to select the
// row as for any other press.
int DataListCtrl::OnButtonPress(GtkWidget*, GdkEventButton* event, DataListCtrl* list)
{
    GtkTreeView* treeView = GTK_TREE_VIEW(list->GtkGetTreeView());
    // Only single left presses in the rows area count; double and triple presses arrive with other
    // event types and are ignored.
    if (event->type != GDK_BUTTON_PRESS || event->button != 1 || event->window != gtk_tree_view_get_bin_window(treeView))
        return FALSE;
    const int x = static_cast<int>(event->x);
    const int y = static_cast<int>(event->y);
    GtkTreePath* found = nullptr;
    // A press below the last row hits no path.
    if (!gtk_tree_view_get_path_at_pos(treeView, x, y, &found, nullptr, nullptr, nullptr))
        return FALSE;
    OwnedPath path(found, gtk_tree_path_free);
    // The list is flat, so the path's first index is the row.
    const int row = gtk_tree_path_get_indices(path.get())[0];
    const DataListIcon hit = HitTestDataListIcons(list->GetCellRect(path.get()), wxPoint(x, y), list->icon);
    if (hit != DataListIcon::kNone)
        list->listener->DataListIconPressed(row, hit);
    // Returning FALSE lets GTK go on handling the press, which selects the row.
    return FALSE;
}
