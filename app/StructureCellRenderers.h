#pragma once

#include "app/StructureIconGeometry.h"
#include "app/StructureToggles.h"

#include <wx/dataview.h>

class StructureTreeCtrl;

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
// renderer; a left click inside the box goes to the tree.
class StructureCheckRenderer : public wxDataViewCustomRenderer
{
public:
    StructureCheckRenderer(StructureTreeCtrl* tree, StructureIconColumn column, const StructureIconColumns& columns);

    bool Render(wxRect cell, wxDC* dc, int state) override;
    wxSize GetSize() const override;
    bool SetValue(const wxVariant& value) override;
    bool GetValue(wxVariant& value) const override;
    bool ActivateCell(const wxRect& cell, wxDataViewModel* model, const wxDataViewItem& item, unsigned column,
                      const wxMouseEvent* mouseEvent) override;

private:
    wxRect BoxRect(const wxRect& cell) const;

    StructureTreeCtrl* tree;
    StructureIconColumn column;
    StructureIconColumns columns;
    long checks = 0;
};
