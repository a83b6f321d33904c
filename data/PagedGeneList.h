#pragma once

#include "data/GeneQueryCompletionListener.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class Atlas;
class GeneExpression;
class GeneQuery;
class PagedGeneListListener;

// The result list of one search tab: the data sets found by a search or read
// from a gene-list file, shown a page at a time. Pages are fetched when first
// shown; the list knows its full length from the first answer, so rows of
// pages not yet fetched are null. Owns its entries and its query. Listeners
// may delete the list from inside any notification.
class PagedGeneList : public GeneQueryCompletionListener
{
public:
    // Throws std::invalid_argument for a page size of 0 or less.
    explicit PagedGeneList(int pageSize);
    // Listeners are not told.
    ~PagedGeneList() override;
    PagedGeneList(const PagedGeneList&) = delete;
    PagedGeneList& operator=(const PagedGeneList&) = delete;

    void OnQueryReceiving(GeneQuery* query) override;
    void OnQueryComplete(GeneQuery* query) override;
    void OnQueryFailed(GeneQuery* query, const std::string& message) override;

    virtual void SetTitle(const char* newTitle);
    virtual const char* GetTitle() { return title.c_str(); }
    virtual const char* GetProject() { return project.c_str(); }
    // Reads a comma-separated list of data sets; the title becomes the file
    // name. Throws the user's sentence when the file cannot be read.
    virtual void ImportGeneListFile(Atlas* searchAtlas, const char* path);
    virtual void SearchByList(Atlas* searchAtlas, const std::string& searchProject, int geneId,
                              const std::string& newTitle);
    // Swallows every error of the start; they show in the status text.
    virtual void SearchByText(Atlas* searchAtlas, const std::string& searchProject, const std::string& text,
                              const std::string& newTitle);
    virtual void SearchCorrelated(Atlas* searchAtlas, const std::string& searchProject, int dataSetId,
                                  int structureId, const std::string& newTitle, int extra, int reserved);
    // Titled with the acronym of the contrast structure.
    virtual void SearchDifferential(Atlas* searchAtlas, const std::string& searchProject, int target,
                                    int contrast, int extra);
    // Stops the running page; the rows stay.
    virtual void CancelSearch();
    virtual bool IsCorrelationList() { return correlationList; }
    // Clamped to the pages there are; fetches the page when a row is missing.
    virtual void SetPage(int newPage);
    virtual int GetPage() { return page; }
    virtual int GetGeneCount() { return static_cast<int>(entries.size()); }
    virtual int GetGeneCount() const { return static_cast<int>(entries.size()); }
    virtual int GetPageCount() { return pageCount; }
    virtual void GetStatusText(std::string* out);
    // Takes the entry; grows the list to reach index.
    virtual void AddGene(GeneExpression* entry, int index);
    virtual void AppendGene(GeneExpression* entry);
    // Null when the row has not arrived or the index is out of range.
    virtual GeneExpression* GetGene(int index);
    virtual void Clear(bool searching);
    virtual void Resize(int count);
    virtual void AddListener(PagedGeneListListener* listener);
    virtual void RemoveListener(PagedGeneListListener* listener);
    virtual void NotifyListeners(int event, int param);
    virtual void UpdatePageCount();

private:
    // False when a listener deleted the list.
    bool Notify(int event, int param);
    void StartSearch(Atlas* searchAtlas, const std::string& searchProject, bool correlation);
    void DeleteEntries(std::size_t from);
    void ReadGeneListLines(std::istream& file, const std::string& path);

    std::list<PagedGeneListListener*> listeners;
    std::vector<GeneExpression*> entries;
    std::string title;
    std::string project;
    std::string status;
    int page = 0;
    int pageCount = 0;
    int pageSize;
    bool complete = false;
    bool correlationList = false;
    std::unique_ptr<GeneQuery> query;
    Atlas* atlas = nullptr;
    std::shared_ptr<char> alive = std::make_shared<char>();
};
