/*
 * Holds the rows of a gene search as owned GeneExpression pointers, each row null until its entry
 * arrives, and shows them pageSize rows at a time. Searches run through a GeneQuery, created once
 * and reused. The query reports back through the OnQuery methods and fills rows through AddGene,
 * AppendGene and Resize. Every change reaches listeners through Notify, which returns false once a
 * listener has destroyed the list. After such a call, methods check that result or a weak copy of
 * `alive` before touching members. SetPage asks the query for any page whose rows are not all
 * loaded.
 */
#include "data/PagedGeneList.h"

#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "data/GeneExpression.h"
#include "data/GeneQuery.h"
#include "data/PagedGeneListListener.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

PagedGeneList::PagedGeneList(int rowsPerPage)
    : pageSize(rowsPerPage)
{
    // The page size must be positive, because UpdatePageCount divides by it.
    if (pageSize <= 0)
        throw std::invalid_argument("Page size cannot be less than or equal to zero.");
}

PagedGeneList::~PagedGeneList()
{
    query.reset();
    DeleteEntries(0);
}

void PagedGeneList::OnQueryReceiving(GeneQuery*)
{
    status = "Receiving results list...";
    Notify(kListEventStatusChanged, 0);
}

void PagedGeneList::OnQueryComplete(GeneQuery*)
{
    status.clear();
    complete = true;
    // The query-complete event is sent only if the list survived the results-complete event.
    if (Notify(kListEventResultsComplete, 0))
        Notify(kListEventQueryComplete, 0);
}

void PagedGeneList::OnQueryFailed(GeneQuery*, const std::string& message)
{
    status = "Error: " + message;
    Notify(kListEventQueryFailed, 0);
}

void PagedGeneList::SetTitle(const char* newTitle)
{
    title = newTitle ? newTitle : "";
}

void PagedGeneList::StartSearch(Atlas* searchAtlas, const std::string& searchProject, bool correlation)
{
    correlationList = correlation;
    atlas = searchAtlas;
    project = searchProject;
    // The query is created on the first search and kept for later ones.
    if (!query)
        query = std::make_unique<GeneQuery>(this, this);
    status = "Searching...";
}

void PagedGeneList::SearchByList(Atlas* searchAtlas, const std::string& searchProject, int geneId,
                                 const std::string& newTitle)
{
    StartSearch(searchAtlas, searchProject, true);
    // Starting the query may notify listeners at once, and they may delete the list, so the title
    // is set only while it still lives.
    std::weak_ptr<char> living = alive;
    query->StartListSearch(searchAtlas, geneId);
    if (!living.expired())
        title = newTitle;
}

void PagedGeneList::SearchByText(Atlas* searchAtlas, const std::string& searchProject, const std::string& text,
                                 const std::string& newTitle)
{
    std::weak_ptr<char> living = alive;
    // A failure to start a text search is swallowed; the title is still set if the list lives.
    try {
        StartSearch(searchAtlas, searchProject, false);
        query->StartTextSearch(searchAtlas, text);
    } catch (const std::exception&) {
    }
    if (!living.expired())
        title = newTitle;
}

void PagedGeneList::SearchCorrelated(Atlas* searchAtlas, const std::string& searchProject, int dataSetId,
                                     int structureId, const std::string& newTitle, int extra, int)
{
    StartSearch(searchAtlas, searchProject, true);
    std::weak_ptr<char> living = alive;
    query->StartCorrelationSearch(searchAtlas, dataSetId, structureId, extra);
    if (!living.expired())
        title = newTitle;
}

void PagedGeneList::SearchDifferential(Atlas* searchAtlas, const std::string& searchProject, int target,
                                       int contrast, int extra)
{
    StartSearch(searchAtlas, searchProject, false);
    std::weak_ptr<char> living = alive;
    query->StartDifferentialSearch(searchAtlas, target, contrast, extra);
    // The title becomes the acronym of the contrast structure, not a title passed in.
    if (!living.expired() && searchAtlas)
        title = searchAtlas->GetOntology()->FindStructureById(contrast)->acronym;
}

void PagedGeneList::CancelSearch()
{
    status.clear();
    // The query is cancelled only if the list survived the status event.
    if (Notify(kListEventStatusChanged, 0) && query)
        query->Cancel();
}

void PagedGeneList::SetPage(int newPage)
{
    // Clamps the request into range. With 3 pages, 7 becomes 2 and -1 becomes 0. With no pages,
    // any non-negative value is kept.
    int p = std::max(newPage, 0);
    if (p >= pageCount && pageCount > 0)
        p = pageCount - 1;
    if (p == page)
        return;
    page = p;
    // A listener may have moved the page again from inside the callback; then this call stops.
    if (!Notify(kListEventPageChanged, p) || page != p)
        return;
    int count = GetGeneCount();
    long long first = static_cast<long long>(p) * pageSize;
    // The last page runs to the row count. For 25 rows and size 10, page 2 covers rows 20 to 24.
    long long end = pageCount == 0 || p == pageCount - 1 ? count : first + pageSize;
    end = std::min<long long>(end, count);
    bool missing = false;
    // One null row means the page is not loaded, so it is fetched from the query. Otherwise every
    // row is announced.
    for (long long row = first; row < end && !missing; ++row)
        missing = entries[static_cast<std::size_t>(row)] == nullptr;
    if (missing) {
        if (query) {
            status = "Searching...";
            if (Notify(kListEventStatusChanged, p) && page == p)
                query->FetchPage(p);
        }
        return;
    }
    for (long long row = first; row < end; ++row) {
        if (!Notify(kListEventEntrySet, static_cast<int>(row)) || page != p)
            return;
    }
}

void PagedGeneList::GetStatusText(std::string* out)
{
    std::ostringstream text;
    // The classic locale prints counts without grouping separators.
    text.imbue(std::locale::classic());
    text << status;
    int count = GetGeneCount();
    if (complete) {
        text << "     " << count << " experiments";
        if (count >= 1) {
            // For 25 rows and size 10, page 1 shows "11-20" and the last page shows "21-25".
            long long last = pageCount == page + 1 ? count : static_cast<long long>(page + 1) * pageSize;
            text << ", displaying " << static_cast<long long>(pageSize) * page + 1 << "-" << last;
        }
    }
    *out = text.str();
}

void PagedGeneList::AddGene(GeneExpression* entry, int index)
{
    // Ownership is taken first, so the entry is freed even when a negative index throws.
    std::unique_ptr<GeneExpression> owned(entry);
    if (index < 0)
        throw std::invalid_argument("AddGene index out of range.");
    auto row = static_cast<std::size_t>(index);
    if (row >= entries.size()) {
        // Growing fills the new rows with nulls. For example, index 7 on 3 rows gives 8 rows, with
        // rows 3 to 6 null. An entry already in the row is deleted and replaced.
        entries.resize(row + 1, nullptr);
        UpdatePageCount();
    }
    delete entries[row];
    entries[row] = owned.release();
    Notify(kListEventEntrySet, index);
}

void PagedGeneList::AppendGene(GeneExpression* entry)
{
    entries.push_back(entry);
    UpdatePageCount();
    Notify(kListEventEntrySet, GetGeneCount() - 1);
}

GeneExpression* PagedGeneList::GetGene(int index)
{
    if (index < 0 || index >= GetGeneCount())
        return nullptr;
    return entries[static_cast<std::size_t>(index)];
}

void PagedGeneList::Clear(bool searching)
{
    DeleteEntries(0);
    entries.clear();
    page = pageCount = 0;
    complete = false;
    Notify(searching ? kListEventSearchStarted : kListEventCleared, 0);
}

void PagedGeneList::Resize(int count)
{
    if (count < 0)
        throw std::invalid_argument("Gene list size out of range.");
    // Entries from `count` upward are freed before the shrink. Growing adds null rows.
    DeleteEntries(static_cast<std::size_t>(count));
    entries.resize(static_cast<std::size_t>(count), nullptr);
    UpdatePageCount();
    complete = true;
    Notify(kListEventResultsComplete, 0);
}

void PagedGeneList::AddListener(PagedGeneListListener* listener)
{
    // Null and duplicate listeners are ignored.
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void PagedGeneList::RemoveListener(PagedGeneListListener* listener)
{
    listeners.remove(listener);
}

void PagedGeneList::NotifyListeners(int event, int param)
{
    Notify(event, param);
}

void PagedGeneList::UpdatePageCount()
{
    // Rounds up: 25 rows of size 10 give 3 pages, and 0 rows give 0.
    pageCount = static_cast<int>(std::ceil(static_cast<double>(entries.size()) / pageSize));
}

bool PagedGeneList::Notify(int event, int param)
{
    std::weak_ptr<char> living = alive;
    // Iterates over a copy, so listeners may add or remove listeners during the loop. One added
    // during the loop misses this event.
    const std::list<PagedGeneListListener*> snapshot = listeners;
    for (PagedGeneListListener* listener : snapshot) {
        // A listener removed by an earlier one hears nothing more.
        if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
            continue;
        listener->OnGeneListChanged(event, this, param);
        // Returns at once, touching no member, when the callback destroyed the list.
        if (living.expired())
            return false;
    }
    return true;
}

void PagedGeneList::DeleteEntries(std::size_t from)
{
    // Frees and nulls the rows from `from` on, keeping the vector's size.
    for (std::size_t row = from; row < entries.size(); ++row) {
        delete entries[row];
        entries[row] = nullptr;
    }
}
