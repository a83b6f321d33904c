#pragma once

#include <string>

// The web-service addresses of one project of an atlas. `base` is the
// service base address; the others are finished templates whose remaining
// "%1%", "%2%", ... placeholders the requesting code fills in order.
struct ProjectUrls
{
    std::string project;
    std::string base;
    std::string grid;
    std::string imageSeriesDisplay;
    std::string imageViewer;
    std::string atlasImageViewer;
    std::string multiExperimentViewer;
    std::string imageTile;
    std::string imageService;
    std::string geneSearch;
    std::string differentialSearch;
    std::string correlationSearch;
};
