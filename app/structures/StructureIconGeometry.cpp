/*
 * Places a structure row's swatch and check boxes from the column widths. Each icon column is an
 * icon wide plus a 6-pixel margin on either side, laid after the name column, and icons are
 * centred vertically in the row. GetRowRectOfIconCell works the other way: it rebuilds a row
 * rectangle from one cell, so that the same placement applies to cells the list control lays out
 * itself.
 */
#include "app/structures/StructureIconGeometry.h"

namespace {

constexpr int kIconMargin = 6;

wxRect CentredIcon(int left, const wxRect& row, const StructureIconColumns& columns)
{
    // Both halvings truncate. For example, a 21-pixel row at y 0 with 16-pixel icons gives top 10
    // - 8 = 2.
    const int top = row.y + row.height / 2 - columns.iconHeight / 2;
    return wxRect(left, top, columns.iconWidth, columns.iconHeight);
}

// The left edge of the icon in icon column `column` (0 swatch, 1 "A", 2 "D").
int IconLeft(const wxRect& row, const StructureIconColumns& columns, int column)
{
    // With a 16-pixel icon and a 200-pixel name column, column 1 starts at 200 + 1 * 28 + 6 = 234
    // from the row's left.
    return row.x + columns.nameColumnWidth + column * GetIconColumnWidth(columns) + kIconMargin;
}

}

wxRect GetShowStructureIconRect(const wxRect& row, const StructureIconColumns& columns)
{
    return CentredIcon(IconLeft(row, columns, 1), row, columns);
}

wxRect GetShowDataIconRect(const wxRect& row, const StructureIconColumns& columns)
{
    return CentredIcon(IconLeft(row, columns, 2), row, columns);
}

wxRect GetRightIconRect(const wxRect& row, const StructureIconColumns& columns)
{
    // Counts from the row's right edge, so it ignores the name and icon column widths.
    return CentredIcon(row.x + row.width - kIconMargin - columns.iconWidth, row, columns);
}

wxRect GetSwatchRect(const wxRect& row, const StructureIconColumns& columns)
{
    constexpr int kInset = 2;
    return wxRect(IconLeft(row, columns, 0), row.y + kInset, columns.iconWidth, row.height - 2 * kInset);
}

int GetCheckBoxColumnsLeft(const StructureIconColumns& columns)
{
    return columns.iconWidth + columns.nameColumnWidth + 2 * kIconMargin;
}

int GetIconColumnWidth(const StructureIconColumns& columns)
{
    return columns.iconWidth + 2 * kIconMargin;
}

wxRect GetRowRectOfIconCell(const wxRect& cell, int iconColumn, const StructureIconColumns& columns)
{
    const int columnWidth = GetIconColumnWidth(columns);
    // centreInRow is the distance from the row's left to the cell's centre. Subtracting it from
    // the cell's own centre gives the row's x. The width spans the name column and the three icon
    // columns, and leaves out the filler.
    const int centreInRow = columns.nameColumnWidth + iconColumn * columnWidth + columnWidth / 2;
    return wxRect(cell.x + cell.width / 2 - centreInRow, cell.y, columns.nameColumnWidth + 3 * columnWidth,
                  cell.height);
}
