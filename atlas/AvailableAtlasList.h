#pragma once

#include "atlas/AvailableAtlas.h"
#include "core/XMLParser.h"

#include <vector>

// Collects the server's atlas list as its XML arrives: every "atlas"
// element, at any depth, is a candidate. The list keeps one entry per atlas
// id, the highest version this program's build accepts, at the position
// where the id first appeared, and marks which entries are worth installing.
class AvailableAtlasList : public XMLElementHandler
{
public:
    // Asks the atlas set for the installed version, which creates the set
    // on first use: its errors pass to the parser's caller.
    void StartElement(const char* name, const char** attributes) override;
    void EndElement(const char*) override {}
    void CharacterData(const char*, int) override {}

    std::vector<AvailableAtlas>& Entries() { return entries; }

private:
    void Accept(const AvailableAtlas& candidate);

    std::vector<AvailableAtlas> entries;
};
