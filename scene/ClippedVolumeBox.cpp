/*
 * Draws, as GL quads in the voxel coordinates of an atlas space, the box left between the model's
 * cutting planes and the model's visible section planes. The constructor turns the cutting-plane
 * fractions into voxel bounds once. Every vertex goes through Vertex, which colours it by its
 * position scaled to 0..1 and gives it a matching 3D texture coordinate.
 */
#include "scene/ClippedVolumeBox.h"

#include "atlas/AtlasSpace.h"
#include "data/BrainExpressionModel.h"
#include "gl/GLBeginEndScope.h"

#include <GL/glew.h>

// model and space are held by reference, and textureFractions is a pointer read for three values.
// A dimension of 200 and a fraction of 0.25 give a bound of 50.
ClippedVolumeBox::ClippedVolumeBox(const BrainExpressionModel& model, const AtlasSpace& space,
                                   const float* textureFractions)
    : model(model), space(space), textureFractions(textureFractions)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        size[axis] = static_cast<float>(space.GetDimensions()[axis]);
        lower[axis] = model.GetCuttingPlane(axis, true) * size[axis];
        upper[axis] = model.GetCuttingPlane(axis, false) * size[axis];
    }
}

// At x = 100 of size 200 with a texture fraction of 0.8, the colour component is 0.5 and the
// texture coordinate 0.4.
void ClippedVolumeBox::Vertex(float x, float y, float z) const
{
    const float colour[3] = {x / size[0], y / size[1], z / size[2]};
    glColor3fv(colour);
    glTexCoord3f(colour[0] * textureFractions[0], colour[1] * textureFractions[1], colour[2] * textureFractions[2]);
    glVertex3f(x, y, z);
}

// The four vertices of each face run counter-clockwise seen from outside, matching the face's
// outward normal.
void ClippedVolumeBox::DrawFaces() const
{
    const float x0 = lower[0], x1 = upper[0];
    const float y0 = lower[1], y1 = upper[1];
    const float z0 = lower[2], z1 = upper[2];
    GLBeginEndScope quads(GL_QUADS);
    glNormal3f(0, 0, 1);
    Vertex(x0, y0, z1);
    Vertex(x1, y0, z1);
    Vertex(x1, y1, z1);
    Vertex(x0, y1, z1);
    glNormal3f(0, 0, -1);
    Vertex(x0, y0, z0);
    Vertex(x0, y1, z0);
    Vertex(x1, y1, z0);
    Vertex(x1, y0, z0);
    glNormal3f(0, -1, 0);
    Vertex(x0, y0, z0);
    Vertex(x1, y0, z0);
    Vertex(x1, y0, z1);
    Vertex(x0, y0, z1);
    glNormal3f(0, 1, 0);
    Vertex(x0, y1, z0);
    Vertex(x0, y1, z1);
    Vertex(x1, y1, z1);
    Vertex(x1, y1, z0);
    glNormal3f(-1, 0, 0);
    Vertex(x0, y0, z0);
    Vertex(x0, y0, z1);
    Vertex(x0, y1, z1);
    Vertex(x0, y1, z0);
    glNormal3f(1, 0, 0);
    Vertex(x1, y0, z0);
    Vertex(x1, y1, z0);
    Vertex(x1, y1, z1);
    Vertex(x1, y0, z1);
}

// Section planes span the whole volume rather than the clipped box. They are drawn z, then y, then
// x, and set no normal, so the last current normal applies.
void ClippedVolumeBox::DrawSectionPlanes() const
{
    const float dx = size[0], dy = size[1], dz = size[2];
    GLBeginEndScope quads(GL_QUADS);
    for (int axis = 2; axis >= 0; --axis)
    {
        if (!model.IsMprPlaneVisible(axis))
            continue;
        // A position of 0.5 on an axis of size 160 puts the plane at 80.
        float c = model.GetMprPlanePosition(axis) * size[axis];
        switch (axis)
        {
        case 2:
            Vertex(0, 0, c);
            Vertex(dx, 0, c);
            Vertex(dx, dy, c);
            Vertex(0, dy, c);
            break;
        case 1:
            Vertex(0, c, 0);
            Vertex(dx, c, 0);
            Vertex(dx, c, dz);
            Vertex(0, c, dz);
            break;
        default:
            Vertex(c, 0, 0);
            Vertex(c, dy, 0);
            Vertex(c, dy, dz);
            Vertex(c, 0, dz);
            break;
        }
    }
}
