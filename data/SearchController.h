#pragma once

// What the parts of a window that draw search results and data sets may ask
// of that window: searches shown in its result lists and downloads added to
// its model. Texts are UTF-8, may be empty and are copied before a call
// returns; an empty project means the atlas's first URL set. Failures are
// never returned: searches show them in their list's status text, downloads
// tell the window's fetch listener.
class SearchController
{
public:
    virtual ~SearchController() = default;

    // A text search; allDataSets shows it in the second list tab.
    virtual void SearchGene(const char* title, const char* project, const char* text, bool allDataSets) = 0;
    // Every data set of one gene, in the second list tab titled name + " (all)".
    virtual void SearchGenes(const char* name, const char* project, int geneId) = 0;
    // The data sets whose expression resembles data set dataSetId.
    virtual void FindSimilar(const char* symbol, const char* project, int dataSetId) = 0;
    // The same search grown into a co-expression graph, where the window can
    // show one; elsewhere the list of FindSimilar.
    virtual void FindSimilarAsGraph(const char* symbol, const char* project, int dataSetId)
    {
        FindSimilar(symbol, project, dataSetId);
    }
    // color is null or red, green, blue in 0..1 (a first value below 0 also
    // means none); without one the model assigns the next palette colour.
    virtual void FetchDataSet(const char* url, const float* color) = 0;
    virtual void FetchMicroarrayData(const char* url, int selectedDonor, int well, int structure) = 0;
    // Downloads started by the two fetches and not yet ended.
    virtual int GetPendingDownloadCount() = 0;
};
