#pragma once

#include <string>
#include <vector>

class AtlasSet;

// The names the atlas chooser lists, in the atlas set's order.
std::vector<std::string> AtlasChoiceNames(const AtlasSet& atlases);

// The atlas index for the list's selection, or -1 when the selection names
// no atlas of the set.
int ChosenAtlasIndex(int selection, int atlasCount);
