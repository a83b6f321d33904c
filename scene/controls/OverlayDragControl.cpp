/*
 * Turns raw mouse events into a press, drag and release sequence for subclasses that supply the
 * hit test, the cursors and the drag steps. MouseDown starts a drag only inside the control and
 * remembers the part. MouseMove either drags that part or only updates the hover cursor. MouseUp
 * ends the drag and clears the interacting flag on the model.
 */
#include "scene/controls/OverlayDragControl.h"

#include "core/ToolCursor.h"
#include "data/BrainExpressionModel.h"
#include "scene/common/SceneRenderer.h"

BrainExpressionModel* OverlayDragControl::GetModel()
{
    return renderer->GetModel();
}

int OverlayDragControl::WindowY(int y)
{
    // Flips the pointer's y, which counts downwards, so that in a window 600 high a y of 0 becomes
    // 599.
    return renderer->GetHeight() - y - 1;
}

bool OverlayDragControl::MouseDown(int, int x, int y, int, int)
{
    const int windowY = WindowY(y);
    if (!Contains(x, windowY)) {
        SetToolCursor(ArrowCursor);
        return false;
    }
    dragPart = PartUnder(x, windowY, true);
    SetToolCursor(CursorOf(dragPart));
    dragging = true;
    GetModel()->SetInteracting(true);
    return true;
}

bool OverlayDragControl::MouseMove(int x, int y, int, int)
{
    const int windowY = WindowY(y);
    if (dragging) {
        SetToolCursor(CursorOf(dragPart));
        DragTo(dragPart, x, windowY);
        return true;
    }
    if (!Contains(x, windowY)) {
        SetToolCursor(ArrowCursor);
        return false;
    }
    SetToolCursor(CursorOf(PartUnder(x, windowY, false)));
    return true;
}

bool OverlayDragControl::MouseUp(int, int x, int y, int, int)
{
    const int windowY = WindowY(y);
    if (dragging)
        DragTo(dragPart, x, windowY);
    dragging = false;
    dragPart = 0;
    GetModel()->SetInteracting(false);
    SetToolCursor(CursorOf(PartUnder(x, windowY, false)));
    return true;
}
