/*
 * Draws the visible atlas sections as textured quads with grey outlines, and picks the same quads
 * by ray. Each axis owns a texture sized to its two spanning axes and a cached slice index.
 * DrawSection rounds the model's plane position to a voxel slice and calls RebuildTexture only
 * when that index changes; InvalidateSlices forces every axis to rebuild at its next draw.
 * Geometry is built in section-volume voxels and scaled into scene units by SceneScale.
 */
#include "scene/layers/MPRRenderer.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "core/RayIntersection.h"
#include "data/BrainExpressionModel.h"
#include "gl/GLBeginEndScope.h"
#include "scene/layers/SliceTexels.h"

#include <GL/glew.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Scene units per section-volume voxel along each axis.
std::array<float, 3> SceneScale(const AtlasSpace* space)
{
    const float* tissue = space->GetTissueVolumeSpacing();
    const float* view = space->GetViewVolumeSpacing();
    // Example: a tissue spacing of 25 against a view spacing of 10 gives 2.5 scene units per voxel
    // on that axis.
    return {tissue[0] / view[0], tissue[1] / view[1], tissue[2] / view[2]};
}

// A point in the plane across `axis` at `depth`, at (a, b) along its u and v.
Vector3 InPlane(int axis, float depth, float a, float b)
{
    int u, v;
    SliceAxes(axis, &u, &v);
    float p[3];
    p[axis] = depth;
    p[u] = a;
    p[v] = b;
    return {p[0], p[1], p[2]};
}

void Vertex(const Vector3& p)
{
    glVertex3f(p.x, p.y, p.z);
}

}

MPRRenderer::MPRRenderer(BrainExpressionModel* model, AtlasSpace* space)
    : model(model), space(space)
{
    const unsigned* n = space->GetTissueVolumeDimensions();
    for (int axis = 0; axis < 3; ++axis)
    {
        int u, v;
        SliceAxes(axis, &u, &v);
        // DrawSection divides n[u] and n[v] by textureWidth and textureHeight, so only the part
        // filled from the section is mapped onto the quad.
        textures[axis].Create(static_cast<int>(n[u]), static_cast<int>(n[v]), GL_BGRA, GL_LINEAR);
    }
}

void MPRRenderer::InvalidateSlices()
{
    // -1 never equals a clamped slice, so each axis rebuilds at its next draw.
    sliceIndices = {-1, -1, -1};
}

void MPRRenderer::Draw(int nameBase)
{
    for (int axis : {1, 0, 2})
    {
        if (!model->IsMprPlaneVisible(axis))
            continue;
        glLoadName(static_cast<GLuint>(nameBase + axis));
        DrawSection(axis);
    }
}

void MPRRenderer::DrawSection(int axis)
{
    const unsigned* n = space->GetTissueVolumeDimensions();
    // An empty axis has no slice to show.
    if (n[0] == 0 || n[1] == 0 || n[2] == 0)
        return;
    const float depth = model->GetMprPlanePosition(axis) * static_cast<float>(n[axis]);
    const int last = static_cast<int>(n[axis]) - 1;
    const float rounded = std::trunc(depth + 0.5f);
    // Rounds half up and clamps to 0..last; a NaN depth fails rounded > 0 and gives 0. Example:
    // position 0.998 on 100 voxels gives depth 99.8, rounded to 100, clamped to 99.
    const int slice = !(rounded > 0) ? 0 : rounded >= static_cast<float>(last) ? last : static_cast<int>(rounded);
    if (slice != sliceIndices[axis])
    {
        RebuildTexture(axis, slice);
        sliceIndices[axis] = slice;
    }

    int u, v;
    SliceAxes(axis, &u, &v);
    const float width = static_cast<float>(n[u]);
    const float height = static_cast<float>(n[v]);
    GLTexture& texture = textures[axis];
    const float s = width / static_cast<float>(texture.textureWidth);
    const float t = height / static_cast<float>(texture.textureHeight);
    const std::array<float, 3> r = SceneScale(space);

    glPushMatrix();
    glColor4f(1, 1, 1, 1);
    glScalef(r[0], r[1], r[2]);
    texture.Bind();
    glEnable(GL_TEXTURE_2D);
    {
        GLBeginEndScope quad(GL_QUADS);
        glTexCoord2f(0, 0);
        // The quad sits at the unrounded depth, so the plane moves smoothly while its texture
        // shows the nearest whole slice.
        Vertex(InPlane(axis, depth, 0, 0));
        glTexCoord2f(s, 0);
        Vertex(InPlane(axis, depth, width, 0));
        glTexCoord2f(s, t);
        Vertex(InPlane(axis, depth, width, height));
        glTexCoord2f(0, t);
        Vertex(InPlane(axis, depth, 0, height));
    }
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.25f, 0.25f, 0.25f, 1);
    {
        GLBeginEndScope outline(GL_LINE_LOOP);
        // The outline lies half a voxel outside the quad on every side.
        Vertex(InPlane(axis, depth, -0.5f, -0.5f));
        Vertex(InPlane(axis, depth, width + 0.5f, -0.5f));
        Vertex(InPlane(axis, depth, width + 0.5f, height + 0.5f));
        Vertex(InPlane(axis, depth, -0.5f, height + 0.5f));
    }
    glPopMatrix();
}

void MPRRenderer::RebuildTexture(int axis, int slice)
{
    const BrainStructure* highlighted = model->GetHighlightedStructure();
    // The highlighted structure's whole subtree turns green; with none, a mask straight from
    // CreateStructureMask is passed.
    const StructureMask highlight = highlighted ? highlighted->GetSubtreeMask()
                                                : space->GetAtlas()->GetOntology()->CreateStructureMask();
    GLTexture& texture = textures[axis];
    BuildSliceTexels(ReadSliceSource(space, model->GetAnnotationAlpha(), &highlight), axis,
                     static_cast<unsigned>(slice), texture.pixels.data());
    // The texels were written straight into the texture's pixel store, so it only needs marking as
    // modified here.
    texture.SetModified();
}

float MPRRenderer::Pick(const Vector3& origin, const Vector3& direction, int* axis)
{
    *axis = -1;
    float best = FLT_MAX;
    const unsigned* n = space->GetTissueVolumeDimensions();
    const std::array<float, 3> r = SceneScale(space);
    for (int a : {2, 0, 1})
    {
        if (!model->IsMprPlaneVisible(a))
            continue;
        int u, v;
        SliceAxes(a, &u, &v);
        // DrawSection scales through glScalef, but Pick multiplies by the scene scale itself, so
        // its quad matches the drawn one in scene units.
        const float depth = model->GetMprPlanePosition(a) * static_cast<float>(n[a]) * r[a];
        const float width = static_cast<float>(n[u]) * r[u];
        const float height = static_cast<float>(n[v]) * r[v];
        float hit = IntersectRayQuad(origin, direction, InPlane(a, depth, 0, 0), InPlane(a, depth, width, 0),
                                     InPlane(a, depth, width, height), InPlane(a, depth, 0, height));
        // Plane 2 comes first, so any hit of it counts; the others must be
        // strictly nearer.
        if (hit < best)
        {
            best = hit;
            *axis = a;
        }
    }
    return best;
}
