#pragma once

#include "core/Vector3.h"
#include "gl/GLTexture.h"

#include <array>

class AtlasSpace;
class BrainExpressionModel;

// The slice layer of one space's scene: up to three axis-aligned sections
// at the model's plane positions, each a quad textured on the CPU from the
// reference stain tinted with the annotation colours. A texture is rebuilt
// only when its plane reaches another voxel slice or the slices are made
// stale. Needs a context of the group current from construction on.
class MPRRenderer
{
public:
    MPRRenderer(BrainExpressionModel* model, AtlasSpace* space);
    virtual ~MPRRenderer() = default;

    // The shown sections, axis 1 named nameBase + 1, then axis 0 named
    // nameBase, then axis 2 named nameBase + 2.
    void Draw(int nameBase);
    // The nearest shown section along the ray in scene units, its axis in
    // `axis` (-1 and FLT_MAX for none).
    float Pick(const Vector3& origin, const Vector3& direction, int* axis);
    void InvalidateSlices();

    // The voxel slice each texture holds; -1 while stale.
    int GetSliceIndex(int axis) const { return sliceIndices[axis]; }
    const GLTexture& GetTexture(int axis) const { return textures[axis]; }

private:
    void DrawSection(int axis);
    void RebuildTexture(int axis, int slice);

    BrainExpressionModel* model;
    AtlasSpace* space;
    std::array<GLTexture, 3> textures;
    std::array<int, 3> sliceIndices = {-1, -1, -1};
};
