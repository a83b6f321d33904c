#pragma once

// The size of a space's view in model units, shared by its projection, its
// model transform and panning: the atlas's larger physical side fills the
// matching side of the viewport, the other side follows the viewport's shape.
struct ViewExtent
{
    int horizontal = 1;
    int vertical = 1;
};

// maxPhysicalSize and spacing give x and y. A viewport without area counts as
// square, and each side is at least one unit, so that no projection built on
// the extent collapses.
ViewExtent ComputeViewExtent(const float* maxPhysicalSize, const float* spacing, int width, int height);

// The orthographic projection box of an extent: x in -halfWidth..halfWidth,
// y in -halfHeight..halfHeight, z in -depth..depth. The half sides are at
// least one unit.
struct OrthographicBox
{
    int halfWidth = 1;
    int halfHeight = 1;
    float depth = 10.0f;
};

OrthographicBox OrthographicBoxFor(const ViewExtent& extent);
