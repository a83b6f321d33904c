#pragma once

#include "atlas/PointSet.h"

#include <memory>
#include <vector>

// The samples of one donor brain (one atlas space) and their levels: one
// block per level array of the answer, each block in sample order.
struct MicroarraySpaceSamples
{
    MicroarraySpaceSamples();

    std::shared_ptr<PointSet> points;
    std::vector<float> values;
};
