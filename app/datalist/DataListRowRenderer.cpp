#include "app/datalist/DataListRowRenderer.h"

#include "app/datalist/DataListModel.h"

#include <wx/dc.h>
#include <wx/renderer.h>

#include <algorithm>

namespace {

constexpr int kMarkerInsets = 4;

}

DataListRowRenderer::DataListRowRenderer(const DataListModel& rows, DataListIconSize icon, int columnWidth)
    : wxDataViewCustomRenderer("long", wxDATAVIEW_CELL_INERT, wxALIGN_LEFT), rows(rows), icon(icon),
      columnWidth(columnWidth)
{
}

// As wide as the column and as high as a row, so that the cell the
// renderer draws in is the whole row: the toolkit stretches the one column
// to the list's width, and a narrower size would leave the icons short of
// the row's right end.
wxSize DataListRowRenderer::GetSize() const
{
    const wxDataViewColumn* column = GetOwner();
    const int width = column ? std::max(columnWidth, column->GetWidth()) : columnWidth;
    return wxSize(width, std::max(GetTextExtent("Xy").y, icon.height + kMarkerInsets));
}

bool DataListRowRenderer::SetValue(const wxVariant& value)
{
    row = value.GetLong();
    return true;
}

bool DataListRowRenderer::GetValue(wxVariant& value) const
{
    value = row;
    return true;
}

bool DataListRowRenderer::Render(wxRect cell, wxDC* dc, int state)
{
    const DataListRowLook look = rows.GetRowLook(static_cast<unsigned>(row));
    const bool icons = look.hasDataSet && look.showsIcons;
    if (icons) {
        dc->SetPen(wxPen(look.colour));
        dc->SetBrush(wxBrush(look.colour));
        const wxRect marker = GetDataListMarkerRect(cell, icon);
        if (look.projection)
            dc->DrawRectangle(marker);
        else
            dc->DrawEllipse(marker);
        wxRendererNative::Get().DrawCheckBox(GetView(), *dc, GetDataListCheckBoxRect(cell, icon),
                                             look.visible ? int(wxCONTROL_CHECKED) : 0);
    }
    // Last, as the clipping it needs is not undone on every display.
    const wxRect textRect = icons ? GetDataListTextRect(cell, icon) : cell;
    wxDCClipper clip(*dc, textRect);
    RenderText(look.text, 0, textRect, dc, state);
    return true;
}
