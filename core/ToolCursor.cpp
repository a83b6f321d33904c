/*
 * Maps numeric tool-cursor shapes onto the platform's cursor shapes in table order.
 */
#include "core/ToolCursor.h"

#include "platform/MouseCursor.h"

#include <array>

void SetToolCursor(int shape)
{
    static constexpr std::array shapes = {
        CursorShape::Arrow,
        CursorShape::Cross,
        CursorShape::SizeNorthSouth,
        CursorShape::SizeWestEast,
        CursorShape::SizeNorthEastSouthWest,
        CursorShape::SizeNorthWestSouthEast,
        CursorShape::SizeAll,
    };
    // The bounds check guards the table index; negative shapes fail it too.
    if (shape < 0 || shape >= static_cast<int>(shapes.size()))
        return;
    GetMouseCursor().Set(shapes[static_cast<std::size_t>(shape)]);
}
