#pragma once

#include <string>

// One probe of a microarray answer.
struct MicroarrayProbe
{
    unsigned int id = 0;
    unsigned int geneId = 0;
    unsigned int entrezId = 0;
    std::string name;
    std::string geneSymbol;
    std::string geneName;
    // Which block of levels is this probe's, counted over every level array
    // of the answer, including those of dropped probes; -1 while it has none.
    int levelBlock = -1;
};
