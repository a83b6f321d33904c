#pragma once

#include "core/Vector3.h"
#include "gl/GLIcosahedron.h"

#include <cstddef>
#include <memory>

class PointSet;
class SpaceScene;
struct SamplePoint;

// The space's sample points as icosahedra sized by their volume and coloured
// by their structure, within the clipping box and the model's expression
// filter, shown while the model's atlas structures include the sample-point
// record (database id 10000).
class PointSetRenderer
{
public:
    // Counts the space's points once; later points are never looked at.
    explicit PointSetRenderer(SpaceScene* view);
    virtual ~PointSetRenderer() = default;

    // A selection pass, naming each glyph nameBase + its structure's index,
    // when nameBase is above 0.
    void Draw(int nameBase);
    // The nearest point whose sphere the ray passes through, by distance from
    // the origin to its surface; FLT_MAX and null for none. `direction` is
    // unit length.
    float Pick(const Vector3& origin, const Vector3& direction, const SamplePoint** point);

    std::size_t GetPointCount() const { return pointCount; }

private:
    struct Shown;

    // The points to look at and what limits them; false when the layer is
    // off or the space has no points.
    bool ReadShown(Shown* shown);

    SpaceScene* view;
    std::size_t pointCount = 0;
    GLIcosahedron glyph;
};
