#pragma once

#include "app/StructureIconGeometry.h"
#include "app/StructureToggles.h"

#include <wx/dataview.h>

// The check box of icon column `column` in a cell of it.
wxRect GetCheckBoxRectInCell(const wxRect& cell, StructureIconColumn column, const StructureIconColumns& columns);

// The colour swatch of a structure row: the model's value is the colour as
// 0xBBGGRR.
class StructureSwatchRenderer : public wxDataViewCustomRenderer
{
public:
    explicit StructureSwatchRenderer(const StructureIconColumns& columns);

    bool Render(wxRect cell, wxDC* dc, int state) override;
    wxSize GetSize() const override;
    bool SetValue(const wxVariant& value) override;
    bool GetValue(wxVariant& value) const override;

private:
    StructureIconColumns columns;
    long colour = 0;
};

// The "A" or "D" check box of a structure row, drawn by the platform's
// renderer. The list itself takes the clicks on it.
class StructureCheckRenderer : public wxDataViewCustomRenderer
{
public:
    StructureCheckRenderer(StructureIconColumn column, const StructureIconColumns& columns);

    bool Render(wxRect cell, wxDC* dc, int state) override;
    wxSize GetSize() const override;
    bool SetValue(const wxVariant& value) override;
    bool GetValue(wxVariant& value) const override;

private:
    StructureIconColumn column;
    StructureIconColumns columns;
    long checks = 0;
};
