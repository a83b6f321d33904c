#pragma once

#include "atlas/StructureMask.h"

#include <cstdint>
#include <string>
#include <vector>

// One structure of an ontology. A default record is the "No Annotation"
// record that every failed lookup returns; each record of a file starts as a
// copy of it.
struct BrainStructure
{
    std::string name = "No Annotation";
    std::string acronym = "NA";
    // The name without its parent's name and ", " in front.
    std::string shortName = "No Annotation";
    std::string meshName;
    std::uint8_t red = 220;
    std::uint8_t green = 220;
    std::uint8_t blue = 220;
    // The voxel value that marks the structure in annotation volumes.
    std::uint16_t annotationId = 0;
    // The id that servers, bookmarks and sample tables use.
    std::int32_t databaseId = -1;
    const BrainStructure* parent = nullptr;
    std::vector<const BrainStructure*> children;
    int index = 0;
    // The record's own bit, stored as its word only; empty for a record
    // outside the tree below record 1. Record 0's bit is one past the last
    // index, in a mask of the ontology's full size.
    StructureMask selfMask;
    int order = 0;
    int level = -2;
    // Whether a mesh exists for the structure or one of its descendants.
    bool hasSpatialObject = false;

    // The own bits of the record and all its descendants, and of its direct
    // children; both empty outside the tree below record 1. Built on each
    // call, as keeping them per record would take the square of the
    // structure count along a deep chain.
    StructureMask GetSubtreeMask() const;
    StructureMask GetChildrenMask() const;
};
