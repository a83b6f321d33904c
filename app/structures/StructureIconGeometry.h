#pragma once

#include <wx/gdicmn.h>

// The widths of a structure-list row's columns, fixed by the view from the
// dialog font: the name column, then three icon columns (the colour swatch,
// "A" and "D"), each an icon wide with 6 pixels of room on either side.
struct StructureIconColumns
{
    int nameColumnWidth = 0;
    int iconWidth = 0;
    int iconHeight = 0;
};

// Rectangles inside a row's rectangle; x positions count from the row's left
// edge. Check boxes are an icon high and centred, both halvings truncated.
wxRect GetShowStructureIconRect(const wxRect& row, const StructureIconColumns& columns);
wxRect GetShowDataIconRect(const wxRect& row, const StructureIconColumns& columns);
// An icon at the right end of the row, as the data list draws it.
wxRect GetRightIconRect(const wxRect& row, const StructureIconColumns& columns);
// The colour swatch: its column's icon span, 2 pixels in from the row's top
// and bottom.
wxRect GetSwatchRect(const wxRect& row, const StructureIconColumns& columns);
// Where the repaint of the check-box columns starts, from the row's left.
int GetCheckBoxColumnsLeft(const StructureIconColumns& columns);
// The width of each icon column, as the header shows it.
int GetIconColumnWidth(const StructureIconColumns& columns);

// The row rectangle a cell of icon column `iconColumn` (0 swatch, 1 "A",
// 2 "D") stands in, taking the cell as centred in its column: the list
// control may pad its cells, but symmetrically.
wxRect GetRowRectOfIconCell(const wxRect& cell, int iconColumn, const StructureIconColumns& columns);
