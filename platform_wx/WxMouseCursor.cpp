/*
 * Maps each CursorShape to a stock wx cursor and sets that cursor for the whole program.
 */
#include "platform_wx/WxMouseCursor.h"

#include <wx/cursor.h>
#include <wx/gdicmn.h>

namespace {

wxStockCursor StockCursor(CursorShape shape)
{
    switch (shape) {
    case CursorShape::Arrow:
        return wxCURSOR_ARROW;
    case CursorShape::Cross:
        return wxCURSOR_CROSS;
    case CursorShape::SizeNorthSouth:
        return wxCURSOR_SIZENS;
    case CursorShape::SizeWestEast:
        return wxCURSOR_SIZEWE;
    case CursorShape::SizeNorthEastSouthWest:
        return wxCURSOR_SIZENESW;
    case CursorShape::SizeNorthWestSouthEast:
        return wxCURSOR_SIZENWSE;
    case CursorShape::SizeAll:
        return wxCURSOR_SIZING;
    }
    // Reached only by a value outside the enumerators, which gets the arrow.
    return wxCURSOR_ARROW;
}

}

void WxMouseCursor::Set(CursorShape shape)
{
    wxSetCursor(wxCursor(StockCursor(shape)));
}
