#pragma once

#include <string>

struct BrainStructure;

// The information text of a highlighted structure: one line per level from
// the ontology's root down to the structure, each "name (acronym)" indented
// by two spaces per level below the root. Empty for null.
std::string StructureAncestryText(const BrainStructure* structure);
