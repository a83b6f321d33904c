/*
 * Draws the icon cells of structure rows from one long the model hands to SetValue. The swatch
 * renderer fills a rectangle with it as a colour. The check renderer turns its flag bits into a
 * native check box. Rectangles come from the StructureIconColumns geometry helpers, which
 * GetCheckBoxRectInCell shares with Render.
 */
#include "app/structures/StructureCellRenderers.h"

#include "app/structures/StructureRows.h"

#include <wx/dc.h>
#include <wx/renderer.h>

wxRect GetCheckBoxRectInCell(const wxRect& cell, StructureIconColumn column, const StructureIconColumns& columns)
{
    // The column's enum value is the index the row rectangle is found with.
    const wxRect row = GetRowRectOfIconCell(cell, static_cast<int>(column), columns);
    // Any column other than kShowStructure gets the data icon's rectangle.
    return column == StructureIconColumn::kShowStructure ? GetShowStructureIconRect(row, columns)
                                                         : GetShowDataIconRect(row, columns);
}

StructureIconRenderer::StructureIconRenderer(const StructureIconColumns& columns)
    : wxDataViewCustomRenderer("long", wxDATAVIEW_CELL_INERT, wxALIGN_CENTER), columns(columns)
{
}

wxSize StructureIconRenderer::GetSize() const
{
    // The size comes from the columns alone, not from the value.
    return wxSize(columns.iconWidth, columns.iconHeight);
}

bool StructureIconRenderer::SetValue(const wxVariant& newValue)
{
    value = newValue.GetLong();
    return true;
}

bool StructureIconRenderer::GetValue(wxVariant& out) const
{
    out = value;
    return true;
}

bool StructureSwatchRenderer::Render(wxRect cell, wxDC* dc, int)
{
    const wxRect row = GetRowRectOfIconCell(cell, static_cast<int>(StructureIconColumn::kSwatch), columns);
    const wxRect swatch = GetSwatchRect(row, columns);
    wxColour fill;
    // SetRGB reads the low byte as red: 0x0000FF fills red.
    fill.SetRGB(static_cast<wxUint32>(value));
    // A transparent pen leaves the swatch without an outline.
    dc->SetPen(*wxTRANSPARENT_PEN);
    dc->SetBrush(wxBrush(fill));
    dc->DrawRectangle(swatch);
    return true;
}

StructureCheckRenderer::StructureCheckRenderer(StructureIconColumn column, const StructureIconColumns& columns)
    : StructureIconRenderer(columns), column(column)
{
}

bool StructureCheckRenderer::Render(wxRect cell, wxDC* dc, int)
{
    int flags = 0;
    // A value of 0 draws unchecked and disabled.
    if (value & StructureRows::kChecked)
        flags |= wxCONTROL_CHECKED;
    if (!(value & StructureRows::kEnabled))
        flags |= wxCONTROL_DISABLED;
    wxRendererNative::Get().DrawCheckBox(GetView(), *dc, GetCheckBoxRectInCell(cell, column, columns), flags);
    return true;
}
