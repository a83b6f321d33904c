#pragma once

#include "gl/MouseListener.h"

class BrainExpressionModel;
class SceneRenderer;

// A window-space control whose parts the pointer drags: a press inside its
// area picks the part under the pointer, each move drags that part, the
// release drags it a last time and ends the drag. The model counts as
// interacting meanwhile, and the cursor shows the part being dragged, or
// the one under the pointer. Any button drags.
class OverlayDragControl : public MouseListener
{
public:
    explicit OverlayDragControl(SceneRenderer* renderer) : renderer(renderer) {}

    bool MouseDown(int button, int x, int y, int modifiers, int time) override;
    bool MouseUp(int button, int x, int y, int modifiers, int time) override;
    bool MouseMove(int x, int y, int modifiers, int time) override;

protected:
    BrainExpressionModel* GetModel();
    SceneRenderer* GetRenderer() const { return renderer; }

    // Window coordinates, y upwards.
    virtual bool Contains(int x, int windowY) = 0;
    // The part under the point, 0 for none. A press (keepGrab) also
    // remembers where the part was taken.
    virtual int PartUnder(int x, int windowY, bool keepGrab) = 0;
    // A shape of SetToolCursor.
    virtual int CursorOf(int part) = 0;
    virtual void DragTo(int part, int x, int windowY) = 0;

private:
    int WindowY(int y);

    SceneRenderer* renderer;
    int dragPart = 0;
    bool dragging = false;
};
