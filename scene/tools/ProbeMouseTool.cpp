/*
 * Draws, picks and drags the model's seed in voxels of the view's atlas space, while the model
 * stores it as fractions 0 to 1 of each axis. Draw renders the glyph and a crosshair through the
 * seed with ticks from CrosshairTicks. Pick tests a ray against the glyph's sphere. MouseDown
 * reads the view transform once, and each later move unprojects with it and shifts the seed by the
 * change since the previous point.
 */
#include "scene/tools/ProbeMouseTool.h"

#include "atlas/AtlasSpace.h"
#include "core/VectorMath.h"
#include "data/BrainExpressionModel.h"
#include "gl/GLBeginEndScope.h"
#include "scene/common/SceneRenderer.h"
#include "scene/common/SpaceScene.h"
#include "scene/tools/CrosshairTicks.h"

#include <cfloat>
#include <cmath>

namespace {

// Axis 0 is x, 1 is y, and any other value is z.
float& Component(Vector3& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

void Vertex(const Vector3& v)
{
    glVertex3f(v.x, v.y, v.z);
}

}

ProbeMouseTool::ProbeMouseTool(SpaceScene* view, GLStateReader* glState)
    : view(view), glState(glState)
{
    // lastPoint starts at the seed's fractions; MouseDown overwrites it with an unprojected point.
    const float* seed = view->GetModel()->GetSeedPosition();
    for (int a = 0; a < 3; ++a)
        lastPoint[a] = seed[a];
}

void ProbeMouseTool::ShowSeedMarker(bool show)
{
    enabled = show;
}

// The radius is in view voxels: tissue spacing 25 over view spacing 10 gives 2.5 × 2.5 = 6.25.
float ProbeMouseTool::GlyphRadius()
{
    AtlasSpace* space = view->GetAtlasSpace();
    return space->GetTissueVolumeSpacing()[0] / space->GetViewVolumeSpacing()[0] * 2.5f;
}

// Each fraction is scaled by its axis's dimension, so 0.5 on 200 voxels is 100.
Vector3 ProbeMouseTool::SeedVoxel()
{
    const unsigned* d = view->GetAtlasSpace()->GetDimensions();
    const float* seed = view->GetModel()->GetSeedPosition();
    return {static_cast<float>(d[0]) * seed[0], static_cast<float>(d[1]) * seed[1], static_cast<float>(d[2]) * seed[2]};
}

void ProbeMouseTool::Draw(bool selectionPass, int nameBase)
{
    float radius = GlyphRadius();
    Vector3 seed = SeedVoxel();
    if (enabled)
    {
        if (dragging)
            glColor4f(0.35f, 0.85f, 0.35f, 1);
        else
            glColor4f(0.85f, 0.35f, 0.35f, 1);
        // Resetting the name to 0 afterwards keeps the crosshair from carrying nameBase.
        if (selectionPass)
            glLoadName(static_cast<GLuint>(nameBase));
        glyph.Draw(seed.x, seed.y, seed.z, radius, true);
        if (selectionPass)
            glLoadName(0);
    }
    // Saves the enable and depth state around the crosshair, so the depth-mask change does not
    // outlast it.
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthMask(GL_TRUE);
    glColor4f(0.5f, 0.6f, 0.5f, 1);
    DrawCrosshair(seed, radius);
    glPopAttrib();
}

void ProbeMouseTool::DrawCrosshair(const Vector3& seed, float radius)
{
    AtlasSpace* space = view->GetAtlasSpace();
    const float* v = space->GetViewVolumeSpacing();
    const unsigned* d = space->GetDimensions();
    const float* o = space->GetTissueVolumeOrigin();
    GLBeginEndScope lines(GL_LINES);
    for (int a = 0; a < 3; ++a)
    {
        // Each axis line runs through the seed from voxel 0 to the axis's full dimension.
        Vector3 from = seed, to = seed;
        Component(from, a) = 0;
        Component(to, a) = static_cast<float>(d[a]);
        Vertex(from);
        Vertex(to);
        for (float t : CrosshairTicks(v, a, o[a], d[a]))
        {
            // Each tick is a segment of length 2 × radius along each of the other two axes,
            // centred on the axis line.
            for (int across : {(a + 1) % 3, (a + 2) % 3})
            {
                Vector3 tick = seed;
                Component(tick, a) = t;
                Component(tick, across) -= radius;
                Vertex(tick);
                Component(tick, across) += 2 * radius;
                Vertex(tick);
            }
        }
    }
}

float ProbeMouseTool::Pick(const Vector3& origin, const Vector3& direction)
{
    float radius = GlyphRadius();
    Vector3 seed = SeedVoxel();
    BrainExpressionModel* model = view->GetModel();
    const unsigned* d = view->GetAtlasSpace()->GetDimensions();
    // The cutting planes are fractions too and are scaled here to voxels; a seed outside them
    // cannot be picked.
    for (int a = 0; a < 3; ++a)
    {
        float extent = static_cast<float>(d[a]);
        float s = Component(seed, a);
        if (s < model->GetCuttingPlane(a, true) * extent || s > model->GetCuttingPlane(a, false) * extent)
            return FLT_MAX;
    }
    // A ray passing farther from the centre than the radius misses.
    if (PointLineDistance(origin, direction, seed) > radius)
        return FLT_MAX;
    Vector3 offset;
    Subtract(origin, seed, &offset);
    // The result is the distance from the ray origin to the centre less the radius: origin 10 away
    // with radius 2 gives 8.
    return std::sqrt(Dot(offset, offset)) - radius;
}

bool ProbeMouseTool::MouseDown(int, int x, int y, int, int time)
{
    if (!enabled)
        return false;
    float point[3];
    // Without a readable transform or an inverse, the press is declined and no drag starts.
    if (!press.Read(glState) || !press.Unproject(x, y, view->GetRenderer()->GetHeight(), kPressDepth, point))
        return false;
    dragging = true;
    for (int a = 0; a < 3; ++a)
        lastPoint[a] = point[a];
    pressTime = time;
    return true;
}

bool ProbeMouseTool::MouseMove(int x, int y, int modifiers, int time)
{
    MoveSeed(x, y, modifiers, time, true);
    return true;
}

bool ProbeMouseTool::MouseUp(int, int x, int y, int modifiers, int time)
{
    dragging = false;
    MoveSeed(x, y, modifiers, time, true);
    return true;
}

void ProbeMouseTool::MouseCaptureLost()
{
    dragging = false;
}

void ProbeMouseTool::MoveSeed(int x, int y, int, int, bool notify)
{
    float p[3];
    if (!press.Unproject(x, y, view->GetRenderer()->GetHeight(), kPressDepth, p))
        return;
    AtlasSpace* space = view->GetAtlasSpace();
    const unsigned* d = space->GetDimensions();
    BrainExpressionModel* model = view->GetModel();
    const float* current = model->GetSeedPosition();
    float seed[3];
    for (int a = 0; a < 3; ++a)
    {
        if (d[a] == 0)
            return;
        // The voxel change over the dimension gives a fraction: 4 voxels on 200 adds 0.02 to the
        // current seed.
        seed[a] = (p[a] - lastPoint[a]) / static_cast<float>(d[a]) + current[a];
        // Past either end the seed wraps to the near end of the axis.
        if (seed[a] < 0 || seed[a] >= 1)
            seed[a] = 0;
    }
    model->SetSeed(seed, space, notify);
    for (int a = 0; a < 3; ++a)
        lastPoint[a] = p[a];
}
