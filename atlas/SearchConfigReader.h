#pragma once

#include "core/XMLParser.h"

class SearchConfig;

// Reads a "SearchDomains.xml" file into a search configuration. The section
// that a domain joins is the last AnatomicSearch or Tandril element opened
// before it.
class SearchConfigReader : public XMLElementHandler
{
public:
    // Throws the user's sentence when the file cannot be read or names no
    // domain of either kind.
    SearchConfigReader(const char* path, SearchConfig* config);

    void StartElement(const char* name, const char** attributes) override;
    void EndElement(const char* name) override;
    void CharacterData(const char* text, int length) override;

private:
    SearchConfig* config;
    bool inTandril = false;
    bool inAnatomic = false;
};
