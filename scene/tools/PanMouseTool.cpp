/*
 * Pans the renderer by each move's pixel offset from the previous pointer position.
 */
#include "scene/tools/PanMouseTool.h"

#include "scene/common/SceneRenderer.h"

void PanMouseTool::SetRenderer(SceneRenderer* newRenderer)
{
    renderer = newRenderer;
}

bool PanMouseTool::MouseDown(int, int x, int y, int, int)
{
    lastX = x;
    lastY = y;
    return true;
}

bool PanMouseTool::MouseMove(int x, int y, int, int)
{
    // The y offset is reversed relative to x.
    renderer->Pan(x - lastX, lastY - y);
    lastX = x;
    lastY = y;
    return true;
}
