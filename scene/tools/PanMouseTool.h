/*
 * Declares a mouse listener that pans a SceneRenderer.
 */
#pragma once

#include "gl/MouseListener.h"

class SceneRenderer;

// Moves the views with the pointer.
class PanMouseTool : public MouseListener
{
public:
    bool MouseDown(int button, int x, int y, int modifiers, int time) override;
    bool MouseMove(int x, int y, int modifiers, int time) override;

    virtual void SetRenderer(SceneRenderer* renderer);

private:
    SceneRenderer* renderer = nullptr;
    // These are set on press and after each move; SetRenderer must come before any move.
    int lastX = 0;
    int lastY = 0;
};
