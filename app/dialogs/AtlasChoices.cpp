/*
 * Maps between the atlas set and the chooser's list: names in the set's order, and a list
 * selection back to an index, where a selection out of range gives -1.
 */
#include "app/dialogs/AtlasChoices.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"

std::vector<std::string> AtlasChoiceNames(const AtlasSet& atlases)
{
    std::vector<std::string> names;
    const int count = atlases.GetCount();
    for (int index = 0; index < count; ++index)
        names.push_back(atlases.GetAtlas(static_cast<unsigned>(index))->GetName());
    return names;
}

int ChosenAtlasIndex(int selection, int atlasCount)
{
    return selection >= 0 && selection < atlasCount ? selection : -1;
}
