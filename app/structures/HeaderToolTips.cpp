/*
 * Maps an x position in the structure header to the tool tip of the "A" or "D" column.
 */
#include "app/structures/HeaderToolTips.h"

std::string HeaderToolTipAt(int x, int clientWidth, int iconColumnWidth, int scrollBarWidth)
{
    // Example: width 300, columns 20, scroll bar 16 gives "A" over 244 to 263 and "D" over 264 to
    // 283.
    const int showStructureLeft = clientWidth - 2 * iconColumnWidth - scrollBarWidth;
    if (x >= showStructureLeft && x < showStructureLeft + iconColumnWidth)
        return "Show atlas structure";
    if (x >= showStructureLeft + iconColumnWidth && x < showStructureLeft + 2 * iconColumnWidth)
        return "Show data ";
    return {};
}
