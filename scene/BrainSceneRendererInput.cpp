/*
 * Receives the renderer's mouse, wheel, keyboard and section-plane key events. Each handler
 * returns false for every argument and MouseCaptureLost does nothing, so no event changes renderer
 * state here.
 */
#include "scene/BrainSceneRenderer.h"

#include "gl/GLDisplay.h"
#include "scene/BrainSceneView.h"
#include "scene/GLStateReader.h"
#include "scene/TiledImage.h"

bool BrainSceneRenderer::MouseDown(int button, int x, int y, int modifiers, int time)
{
    return false;
}

bool BrainSceneRenderer::MouseUp(int button, int x, int y, int modifiers, int time)
{
    return false;
}

bool BrainSceneRenderer::MouseDoubleClick(int button, int x, int y, int modifiers, int time)
{
    return false;
}

bool BrainSceneRenderer::MouseMove(int x, int y, int modifiers, int time)
{
    return false;
}

bool BrainSceneRenderer::MouseWheel(int x, int y, int modifiers, int delta, int time)
{
    return false;
}

void BrainSceneRenderer::MouseCaptureLost()
{
}

bool BrainSceneRenderer::CharacterTyped(int character, int modifiers, int time)
{
    return false;
}

bool BrainSceneRenderer::NavigationKeyPressed(int key, int modifiers, int time)
{
    return false;
}

// Returns false for any axis and either direction, and no section plane moves.
bool BrainSceneRenderer::RunSectionPlaneKey(int axis, bool forward)
{
    return false;
}

