#pragma once

#include "app/structures/StructureIconGeometry.h"
#include "app/structures/StructureToggles.h"

#include <wx/dataview.h>

// The check box of icon column `column` in a cell of it.
wxRect GetCheckBoxRectInCell(const wxRect& cell, StructureIconColumn column, const StructureIconColumns& columns);

// An icon of a structure row, drawn from one number the model gives.
class StructureIconRenderer : public wxDataViewCustomRenderer
{
public:
    explicit StructureIconRenderer(const StructureIconColumns& columns);

    wxSize GetSize() const override;
    bool SetValue(const wxVariant& value) override;
    bool GetValue(wxVariant& value) const override;

protected:
    StructureIconColumns columns;
    long value = 0;
};

// The colour swatch: the model's value is the colour as 0xBBGGRR.
class StructureSwatchRenderer : public StructureIconRenderer
{
public:
    using StructureIconRenderer::StructureIconRenderer;

    bool Render(wxRect cell, wxDC* dc, int state) override;
};

// The "A" or "D" check box, drawn by the platform's renderer; the model's
// value holds its checked and enabled flags. The list itself takes the
// clicks on it.
class StructureCheckRenderer : public StructureIconRenderer
{
public:
    StructureCheckRenderer(StructureIconColumn column, const StructureIconColumns& columns);

    bool Render(wxRect cell, wxDC* dc, int state) override;

private:
    StructureIconColumn column;
};
