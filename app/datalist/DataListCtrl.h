#pragma once

#include "app/datalist/DataListGeometry.h"
#include "app/datalist/DataListModel.h"

#include <wx/dataview.h>

class DataListListener;

// The data list of an atlas window: no header, several rows selectable, one
// row per data set of the model drawn by one renderer.
class DataListCtrl : public wxDataViewCtrl
{
public:
    DataListCtrl(wxWindow* parent, int id, int columnWidth, DataListIconSize icon,
                 DataListModel::ModelSource source, DataListListener* listener);
    ~DataListCtrl() override;

    DataListModel& GetRows() { return *rows; }
    const DataListModel& GetRows() const { return *rows; }
    wxDataViewItem GetRowItem(int row) const { return rows->GetItem(static_cast<unsigned>(row)); }
    // The rectangle a row is drawn in, on the screen; empty for a row that
    // is not shown.
    wxRect GetRowScreenRect(int row);

private:
    // The rectangle the renderer draws row `path` in, in the coordinates of
    // the rows' area.
    wxRect GetCellRect(struct _GtkTreePath* path);
    static int OnButtonPress(struct _GtkWidget* widget, struct _GdkEventButton* event, DataListCtrl* list);

    DataListIconSize icon;
    DataListListener* listener;
    // Held by the control through AssociateModel.
    DataListModel* rows;
};
