#include "platform/MouseCursor.h"

#include "platform/InstalledBackend.h"

namespace {

InstalledBackend<MouseCursor, NoMouseCursor> installed;

}

void NoMouseCursor::Set(CursorShape) {}

MouseCursor& GetMouseCursor()
{
    return installed.Get();
}

void SetMouseCursor(std::shared_ptr<MouseCursor> cursor)
{
    installed.Install(std::move(cursor));
}
