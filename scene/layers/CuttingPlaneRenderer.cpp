/*
 * Draws and picks the six faces of the model's cutting box. FaceCorners builds a face's four
 * corners from lower and upper bounds. Draw passes fractional bounds and scales by the space's
 * dimensions on the matrix stack. Pick scales the bounds itself, so its ray test works in voxel
 * units.
 */
#include "scene/layers/CuttingPlaneRenderer.h"

#include "atlas/AtlasSpace.h"
#include "core/RayIntersection.h"
#include "data/BrainExpressionModel.h"
#include "gl/GLBeginEndScope.h"

#include <GL/glew.h>

#include <array>
#include <cfloat>

namespace {

using Corners = std::array<Vector3, 4>;

// A face of the box [lower, upper] per axis: at its own bound on its axis,
// spanning the box on the other two, taken in x, y, z order.
Corners FaceCorners(int face, const float lower[3], const float upper[3])
{
    const int axis = face % 3;
    // The two other axes in increasing order; for example, face 4 (upper y) has axis 1 and spans
    // x, then z, at depth upper[1].
    const int first = axis == 0 ? 1 : 0;
    const int second = axis == 2 ? 1 : 2;
    const float depth = face < 3 ? lower[axis] : upper[axis];
    const float spans[4][2] = {{lower[first], lower[second]},
                               {upper[first], lower[second]},
                               {upper[first], upper[second]},
                               {lower[first], upper[second]}};
    Corners corners;
    for (int k = 0; k < 4; ++k)
    {
        float p[3];
        p[axis] = depth;
        p[first] = spans[k][0];
        p[second] = spans[k][1];
        corners[k] = {p[0], p[1], p[2]};
    }
    return corners;
}

}

CuttingPlaneRenderer::CuttingPlaneRenderer(BrainExpressionModel* model, AtlasSpace* space)
    : model(model), space(space)
{
}

void CuttingPlaneRenderer::Draw(bool selectionPass, int nameBase)
{
    float lower[3], upper[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        lower[axis] = model->GetCuttingPlane(axis, true);
        upper[axis] = model->GetCuttingPlane(axis, false);
    }
    const unsigned* dims = space->GetDimensions();
    // This order sets only the drawing order; each face is named by its number, not by its place
    // in the list.
    for (int face : {1, 4, 0, 3, 2, 5})
    {
        glLoadName(static_cast<GLuint>(nameBase + face));
        glPushMatrix();
        glScalef(static_cast<float>(dims[0]), static_cast<float>(dims[1]), static_cast<float>(dims[2]));
        // No colour is set in a selection pass. Filled quads there make the whole face selectable,
        // while normal drawing shows only the outline.
        if (!selectionPass)
            glColor4f(0, 0.5f, 0, 1);
        {
            GLBeginEndScope primitive(selectionPass ? GL_QUADS : GL_LINE_LOOP);
            for (const Vector3& corner : FaceCorners(face, lower, upper))
                glVertex3f(corner.x, corner.y, corner.z);
        }
        glPopMatrix();
    }
}

float CuttingPlaneRenderer::Pick(const Vector3& origin, const Vector3& direction, int* face)
{
    *face = -1;
    // Hidden faces cannot be grabbed.
    if (!model->AreCuttingPlanesVisible())
        return FLT_MAX;
    const unsigned* dims = space->GetDimensions();
    float lower[3], upper[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        lower[axis] = model->GetCuttingPlane(axis, true) * static_cast<float>(dims[axis]);
        upper[axis] = model->GetCuttingPlane(axis, false) * static_cast<float>(dims[axis]);
    }
    float best = FLT_MAX;
    // Because the test is a strict <, an equal hit, such as one on a shared edge, keeps the
    // earlier face in this order.
    for (int candidate : {2, 5, 0, 3, 1, 4})
    {
        const Corners c = FaceCorners(candidate, lower, upper);
        const float hit = IntersectRayQuad(origin, direction, c[0], c[1], c[2], c[3]);
        if (hit < best)
        {
            best = hit;
            *face = candidate;
        }
    }
    return best;
}
