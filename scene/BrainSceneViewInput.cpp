/*
 * The view's mouse handlers all return false, MouseCaptureLost and Pan leave state unchanged, and
 * Pick returns a null listener for any point, centre flag or plane tool.
 */
#include "scene/BrainSceneView.h"

bool BrainSceneView::MouseDown(int button, int x, int y, int modifiers, int time)
{
    return false;
}

bool BrainSceneView::MouseUp(int button, int x, int y, int modifiers, int time)
{
    return false;
}

bool BrainSceneView::MouseMove(int x, int y, int modifiers, int time)
{
    return false;
}

bool BrainSceneView::MouseLeave(int time)
{
    return false;
}

void BrainSceneView::MouseCaptureLost()
{
}

void BrainSceneView::Pan(int dx, int dy)
{
}

MouseListener* BrainSceneView::Pick(int x, int y, bool centre, MovePlaneMouseTool* planeTool)
{
    return {};
}

