#pragma once

#include "app/datalist/DataListGeometry.h"

#include <wx/dataview.h>

class DataListModel;

// Draws a whole data-list row in its one column: the text, then, where the
// row shows icons, the colour marker (a square for a projection data set,
// a circle otherwise) and the visibility check box.
class DataListRowRenderer : public wxDataViewCustomRenderer
{
public:
    // The rows' model outlives the renderer: the list holds both.
    DataListRowRenderer(const DataListModel& rows, DataListIconSize icon, int columnWidth);

    wxSize GetSize() const override;
    bool SetValue(const wxVariant& value) override;
    bool GetValue(wxVariant& value) const override;
    bool Render(wxRect cell, wxDC* dc, int state) override;

private:
    const DataListModel& rows;
    DataListIconSize icon;
    int columnWidth;
    long row = 0;
};
