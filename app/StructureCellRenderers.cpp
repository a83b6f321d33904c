/*
 * Draws the icon cells of a structure row in a wxDataView: the colour swatch and the two check
 * boxes. Each renderer keeps the value the view hands it through SetValue and draws from that
 * value in Render. The row rectangle comes from GetRowRectOfIconCell with the column's index, and
 * the swatch or box inside it comes from the icon geometry functions. Both renderers report their
 * size from the shared column geometry.
 */
#include "app/StructureCellRenderers.h"

#include "app/StructureListModel.h"

#include <wx/dc.h>
#include <wx/renderer.h>

namespace {

// The enum's underlying value is used directly as the icon column index.
int IconColumnIndex(StructureIconColumn column)
{
    return static_cast<int>(column);
}

}

StructureSwatchRenderer::StructureSwatchRenderer(const StructureIconColumns& columns)
    : wxDataViewCustomRenderer("long", wxDATAVIEW_CELL_INERT, wxALIGN_CENTER), columns(columns)
{
}

bool StructureSwatchRenderer::Render(wxRect cell, wxDC* dc, int)
{
    // The swatch always uses icon column 0, whatever cell the view passes in.
    const wxRect swatch = GetSwatchRect(GetRowRectOfIconCell(cell, 0, columns), columns);
    wxColour fill;
    // SetRGB reads red from the lowest byte, so a value of 0x0000FF gives pure red.
    fill.SetRGB(static_cast<wxUint32>(colour));
    // With no outline, the fill covers exactly the swatch rectangle.
    dc->SetPen(*wxTRANSPARENT_PEN);
    dc->SetBrush(wxBrush(fill));
    dc->DrawRectangle(swatch);
    return true;
}

wxSize StructureSwatchRenderer::GetSize() const
{
    return wxSize(columns.iconWidth, columns.iconHeight);
}

bool StructureSwatchRenderer::SetValue(const wxVariant& value)
{
    colour = value.GetLong();
    return true;
}

bool StructureSwatchRenderer::GetValue(wxVariant& value) const
{
    value = colour;
    return true;
}

wxRect GetCheckBoxRectInCell(const wxRect& cell, StructureIconColumn column, const StructureIconColumns& columns)
{
    const wxRect row = GetRowRectOfIconCell(cell, IconColumnIndex(column), columns);
    // Any column other than kShowStructure gets the data icon rectangle.
    return column == StructureIconColumn::kShowStructure ? GetShowStructureIconRect(row, columns)
                                                         : GetShowDataIconRect(row, columns);
}

StructureCheckRenderer::StructureCheckRenderer(StructureIconColumn column, const StructureIconColumns& columns)
    : wxDataViewCustomRenderer("long", wxDATAVIEW_CELL_INERT, wxALIGN_CENTER), column(column), columns(columns)
{
}

bool StructureCheckRenderer::Render(wxRect cell, wxDC* dc, int)
{
    int flags = 0;
    // Example: with kChecked set and kEnabled clear, the box is drawn ticked and greyed out; a
    // value of 0 draws an empty, greyed-out box.
    if (checks & StructureListModel::kChecked)
        flags |= wxCONTROL_CHECKED;
    if (!(checks & StructureListModel::kEnabled))
        flags |= wxCONTROL_DISABLED;
    // GetView supplies the window that the native renderer draws the box for.
    wxRendererNative::Get().DrawCheckBox(GetView(), *dc, GetCheckBoxRectInCell(cell, column, columns), flags);
    return true;
}

wxSize StructureCheckRenderer::GetSize() const
{
    return wxSize(columns.iconWidth, columns.iconHeight);
}

bool StructureCheckRenderer::SetValue(const wxVariant& value)
{
    checks = value.GetLong();
    return true;
}

bool StructureCheckRenderer::GetValue(wxVariant& value) const
{
    value = checks;
    return true;
}
