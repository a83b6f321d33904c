#pragma once

#include "gl/MouseListener.h"
#include "scene/common/PressTransform.h"

class AtlasSpace;
class GLStateReader;
class SceneRenderer;

// Drags a section plane or one face of the clipping box along its axis, and
// turns a quick click on a section plane into a structure highlight. The
// scene's pick prepares it with BeginSliceDrag or BeginClipDrag; it reads the
// view's GL state at the press.
class MovePlaneMouseTool : public MouseListener
{
public:
    explicit MovePlaneMouseTool(GLStateReader* glState);

    bool MouseDown(int button, int x, int y, int modifiers, int time) override;
    bool MouseUp(int button, int x, int y, int modifiers, int time) override;
    bool MouseMove(int x, int y, int modifiers, int time) override;
    // Ends the drag as a release does, but reads no click.
    void MouseCaptureLost() override;

    virtual void BeginSliceDrag(AtlasSpace* space, int axis);
    // Puts the model in its interacting state until the release.
    virtual void BeginClipDrag(AtlasSpace* space, int axis, bool lower);
    virtual void SetRenderer(SceneRenderer* renderer);
    // The dragged section plane's position in voxels; 0 for an axis outside
    // 0 to 2.
    virtual float GetPlanePosition();

private:
    // What every end of a drag does: a clipping face ends the model's
    // interacting state, a section plane moves the seed with it.
    void EndDrag();
    void HighlightStructureAt(int x, int y);

    GLStateReader* glState;
    SceneRenderer* renderer = nullptr;
    AtlasSpace* space = nullptr;
    float pressPoint[3] = {0, 0, 0};
    int axis = 0;
    bool lower = false;
    bool sectionMode = true;
    PressTransform press;
    float pressPosition = 0;
    int pressTime = 0;
};
