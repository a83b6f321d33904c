#pragma once

#include "data/SearchController.h"

#include <boost/format.hpp>

#include <string>
#include <vector>

// Writes every call down as one line, colours with two decimals.
class RecordingSearchController : public SearchController
{
public:
    explicit RecordingSearchController(int pending = 0)
        : pending(pending)
    {
    }

    void SearchGene(const char*, const char*, const char* text, bool) override
    {
        calls.push_back(std::string("SearchGene ") + text);
    }
    void SearchGenes(const char*, const char*, int geneId) override
    {
        calls.push_back("SearchGenes " + std::to_string(geneId));
    }
    void FindSimilar(const char*, const char*, int dataSetId) override
    {
        calls.push_back("FindSimilar " + std::to_string(dataSetId));
    }
    void FetchDataSet(const char* url, const float* color) override
    {
        std::string call = std::string("FetchDataSet ") + url;
        if (color)
            call += (boost::format(" (%.2f %.2f %.2f)") % color[0] % color[1] % color[2]).str();
        calls.push_back(call);
    }
    void FetchMicroarrayData(const char* url, int donor, int well, int structure) override
    {
        calls.push_back((boost::format("FetchMicroarrayData %1% %2% %3% %4%") % url % donor % well % structure).str());
    }
    int GetPendingDownloadCount() override { return pending; }

    int pending;
    std::vector<std::string> calls;
};
