#pragma once

#include "core/Vector3.h"

class AtlasSpace;
class BrainExpressionModel;

// The six faces of the model's clipping box: green outlines, named filled
// quads in a selection pass, and ray picks that start a face drag. Faces are
// numbered axis for the lower and axis + 3 for the upper face.
class CuttingPlaneRenderer
{
public:
    CuttingPlaneRenderer(BrainExpressionModel* model, AtlasSpace* space);
    virtual ~CuttingPlaneRenderer() = default;

    // Each face named nameBase + its number.
    void Draw(bool selectionPass, int nameBase);
    // The nearest face along the ray in voxels of the view volume, its number
    // in `face`; FLT_MAX and -1 when the faces are hidden or missed.
    float Pick(const Vector3& origin, const Vector3& direction, int* face);

private:
    BrainExpressionModel* model;
    AtlasSpace* space;
};
