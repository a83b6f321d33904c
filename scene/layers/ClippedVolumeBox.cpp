/*
 * Draws the voxel box that the cutting planes leave, and the visible section planes, as
 * immediate-mode quads. The constructor turns the model's fractional cutting planes into voxel
 * bounds. Vertex gives every corner its normalised position as colour, and a texture coordinate
 * scaled by textureFractions.
 */
#include "scene/layers/ClippedVolumeBox.h"

#include "atlas/AtlasSpace.h"
#include "data/BrainExpressionModel.h"
#include "gl/GLBeginEndScope.h"

#include <GL/glew.h>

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

void ClippedVolumeBox::Vertex(float x, float y, float z) const
{
    // For example, x = 50 in a space 200 wide gives colour 0.25 and, with fraction 0.8, texture
    // coordinate 0.2.
    const float colour[3] = {x / size[0], y / size[1], z / size[2]};
    glColor3fv(colour);
    glTexCoord3f(colour[0] * textureFractions[0], colour[1] * textureFractions[1], colour[2] * textureFractions[2]);
    glVertex3f(x, y, z);
}

namespace {

struct Face
{
    float normal[3];
    // Corner c lies at the upper limit of axis a when bit a of c is set.
    int corners[4];
};

// Counter-clockwise seen from outside.
const Face Faces[6] = {
    {{0, 0, 1}, {4, 5, 7, 6}},  {{0, 0, -1}, {0, 2, 3, 1}}, {{0, -1, 0}, {0, 1, 5, 4}},
    {{0, 1, 0}, {2, 6, 7, 3}},  {{-1, 0, 0}, {0, 4, 6, 2}}, {{1, 0, 0}, {1, 3, 7, 5}},
};

}

void ClippedVolumeBox::DrawFaces() const
{
    GLBeginEndScope quads(GL_QUADS);
    for (const Face& face : Faces)
    {
        glNormal3fv(face.normal);
        // Bits 0, 1 and 2 of a corner choose the upper or lower bound on x, y and z; corner 5 is
        // (upper x, lower y, upper z).
        for (int corner : face.corners)
            Vertex(corner & 1 ? upper[0] : lower[0], corner & 2 ? upper[1] : lower[1],
                   corner & 4 ? upper[2] : lower[2]);
    }
}

void ClippedVolumeBox::DrawSectionPlanes() const
{
    // The two other axes of each plane, in the order its corners run.
    const int across[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    GLBeginEndScope quads(GL_QUADS);
    // Axes run z, y, x. Each plane sits at its position times the axis size and spans the full
    // size of the other two axes.
    for (int axis = 2; axis >= 0; --axis)
    {
        if (!model.IsMprPlaneVisible(axis))
            continue;
        for (const auto& corner : corners)
        {
            float position[3];
            position[axis] = model.GetMprPlanePosition(axis) * size[axis];
            position[across[axis][0]] = corner[0] * size[across[axis][0]];
            position[across[axis][1]] = corner[1] * size[across[axis][1]];
            Vertex(position[0], position[1], position[2]);
        }
    }
}
