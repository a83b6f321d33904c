#pragma once

#include "data/StreamLinePoint.h"

#include <vector>

struct BrainStructure;
struct Expressor;

// The points of one data set in one space that lie in one ontology
// structure. For a projection data set, stream line j starts at expressor j
// of the group: the expressors made from lines come first in the table.
struct ExpressorGroup
{
    const BrainStructure* structure = nullptr;
    std::vector<Expressor*> expressors;
    std::vector<const StreamLine*> streamLines;
};
