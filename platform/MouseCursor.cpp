/*
 * Holds the installed MouseCursor backend, falling back to NoMouseCursor, whose Set ignores the
 * shape.
 */
#include "platform/MouseCursor.h"

#include "platform/InstalledBackend.h"

namespace {

InstalledBackend<MouseCursor, NoMouseCursor> installedCursor;

}

void NoMouseCursor::Set(CursorShape) {}

MouseCursor& GetMouseCursor()
{
    return installedCursor.Get();
}

void SetMouseCursor(std::shared_ptr<MouseCursor> cursor)
{
    installedCursor.Install(std::move(cursor));
}
