/*
 * Maps a few fixed atlas ids to display names, with a general fallback name for every other id.
 */
#include "atlas/AtlasProductNames.h"

const char* FindAtlasProductName(unsigned atlasId)
{
    switch (atlasId) {
    case 310:
        return "Corvane Adult Mouse Brain Atlas";
    case 350:
        return "Corvane Developing Mouse Brain Atlas";
    case 351:
        return "Corvane Human Brain Atlas";
    case 378:
        return "Corvane Mouse Connectivity Atlas";
    default:
        return nullptr;
    }
}

const char* AtlasProductName(unsigned atlasId)
{
    const char* name = FindAtlasProductName(atlasId);
    // Unlike FindAtlasProductName, this never returns null.
    return name ? name : "Corvane Brain Atlas";
}
