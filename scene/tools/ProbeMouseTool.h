#pragma once

#include "core/Vector3.h"
#include "gl/GLIcosahedron.h"
#include "gl/MouseListener.h"
#include "scene/common/PressTransform.h"

class GLStateReader;
class SpaceScene;

// The seed point of the seed-based layers: drawn as a glyph with a 3-D
// crosshair and scale ticks, dragged with the pointer, and picked by rays.
class ProbeMouseTool : public MouseListener
{
public:
    // The seed starts where the view's model has it.
    ProbeMouseTool(SpaceScene* view, GLStateReader* glState);

    bool MouseDown(int button, int x, int y, int modifiers, int time) override;
    bool MouseUp(int button, int x, int y, int modifiers, int time) override;
    bool MouseMove(int x, int y, int modifiers, int time) override;
    // Ends the drag where the last move left the seed.
    void MouseCaptureLost() override;

    // The glyph only while the marker is shown, named nameBase in a selection
    // pass; the crosshair always.
    virtual void Draw(bool selectionPass, int nameBase);
    // Distance along the ray to the glyph's surface; FLT_MAX for a miss or a
    // seed outside the clipping box. `direction` is unit length.
    virtual float Pick(const Vector3& origin, const Vector3& direction);
    virtual void ShowSeedMarker(bool show);
    virtual void MoveSeed(int x, int y, int modifiers, int time, bool notify);

private:
    // The glyph's radius and the seed in voxels.
    float GlyphRadius();
    Vector3 SeedVoxel();
    void DrawCrosshair(const Vector3& seed, float radius);

    SpaceScene* view;
    GLStateReader* glState;
    PressTransform press;
    bool dragging = false;
    bool enabled = false;
    float lastPoint[3];
    int pressTime = 0;
    GLIcosahedron glyph;
};
