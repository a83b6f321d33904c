/*
 * Records each request as one text line in calls, and the first text of each of the four search
 * calls in titles; GetPendingDownloadCount answers with the public pending field, set at
 * construction and changeable by a test.
 */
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

    // calls gets the search text and titles the title; the two fetch calls add to calls only, so
    // positions in calls and titles need not match.
    void SearchGene(const char* title, const char*, const char* text, bool) override
    {
        calls.push_back(std::string("SearchGene ") + text);
        titles.push_back(title);
    }
    void SearchGenes(const char* name, const char*, int geneId) override
    {
        calls.push_back("SearchGenes " + std::to_string(geneId));
        titles.push_back(name);
    }
    void FindSimilar(const char* symbol, const char*, int dataSetId) override
    {
        calls.push_back("FindSimilar " + std::to_string(dataSetId));
        titles.push_back(symbol);
    }
    void FindSimilarAsGraph(const char* symbol, const char*, int dataSetId) override
    {
        calls.push_back("FindSimilarAsGraph " + std::to_string(dataSetId));
        titles.push_back(symbol);
    }
    void FetchDataSet(const char* url, const float* color) override
    {
        std::string call = std::string("FetchDataSet ") + url;
        // A null colour leaves the suffix out; {1, 0.5, 0} adds " (1.00 0.50 0.00)".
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
    // The first text of each search call: its title, name or symbol.
    std::vector<std::string> titles;
};
