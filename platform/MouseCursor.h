#pragma once

#include <memory>

// The system cursors that the mouse tools use.
enum class CursorShape
{
    Arrow,
    Cross,
    SizeNorthSouth,
    SizeWestEast,
    SizeNorthEastSouthWest,
    SizeNorthWestSouthEast,
    SizeAll,
};

// Sets the mouse cursor of the program's windows. GUI thread only.
class MouseCursor
{
public:
    virtual ~MouseCursor() = default;
    virtual void Set(CursorShape shape) = 0;
};

// Where there are no windows: nothing to change.
class NoMouseCursor : public MouseCursor
{
public:
    void Set(CursorShape shape) override;
};

// The cursor setter the program uses; none until one is installed.
MouseCursor& GetMouseCursor();
void SetMouseCursor(std::shared_ptr<MouseCursor> cursor);
