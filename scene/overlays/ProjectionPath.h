#pragma once

#include "data/StreamLinePoint.h"

struct BrainStructure;

// One experiment of a projection map: the stream line from the seed back to
// its injection site, in voxels of the space it is drawn in.
struct ProjectionPath
{
    // From the seed end to the injection site, the last point.
    StreamLinePoints points;
    // The structure at the injection site, which colours the path; not owned.
    const BrainStructure* injectionStructure = nullptr;
    unsigned experimentId = 0;
    // Sizes the glyph at the injection site.
    float density = 0;
};
