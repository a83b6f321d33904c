#pragma once

#include <string>
#include <vector>

class BrainOntology;
struct BrainStructure;

// The rows of the alphabetical list: every structure in the order of names
// whose acronym or name holds the find text, ASCII letters in any case; an
// empty find text lists them all.
std::vector<const BrainStructure*> FilterStructuresByName(const BrainOntology& ontology, const std::string& findText);

// How deep the hierarchy starts expanded: the atlas's display level, or when
// it gives none, 100 on the microarray atlas and everything elsewhere.
int StructureExpandLevel(int displayLevel, int atlasId);
// A structure with children whose level lies below the expand level.
bool StartsExpanded(const BrainStructure& structure, int expandLevel);

// "Name (ACRONYM)", as rows and the clipboard show a structure.
std::string StructureRowText(const std::string& name, const std::string& acronym);
