#include "data/TandrilGraphBuilder.h"

#include "data/GeneExpression.h"
#include "data/PagedGeneList.h"
#include "data/RelationGraph.h"
#include "data/TandrilGraphBuilderListener.h"

namespace GeneRelation {

namespace {

// The start gene and its first ten correlated genes.
constexpr int kPageSize = 11;
constexpr int kLastCandidate = 10;

}

TandrilGraphBuilder::TandrilGraphBuilder(RelationGraph* relationGraph, TandrilGraphBuilderListener* buildListener)
    : graph(relationGraph)
    , listener(buildListener)
{
}

TandrilGraphBuilder::~TandrilGraphBuilder() = default;

void TandrilGraphBuilder::ResetList(std::unique_ptr<PagedGeneList>& list)
{
    if (list) {
        list->CancelSearch();
        list->Clear(false);
        return;
    }
    list = std::make_unique<PagedGeneList>(kPageSize);
    list->AddListener(this);
}

void TandrilGraphBuilder::SearchCorrelated(PagedGeneList& list)
{
    list.SearchCorrelated(atlas, "", currentId, firstOption, "", secondOption, kPageSize);
}

void TandrilGraphBuilder::Start(Atlas* searchAtlas, const char* symbol, int dataSetId, int first, int second)
{
    atlas = searchAtlas;
    firstOption = first;
    secondOption = second;
    currentId = dataSetId;
    nextCandidate = 1;
    currentSymbol = symbol ? symbol : "";
    // Until the search reports the start gene's own row, its symbol stands
    // in for its name, so that its node has a label and can be searched.
    currentName = currentSymbol;
    currentGeneId = 0;
    finishedSent = false;
    grewAfterFinish = false;
    ResetList(neighbourList);
    ResetList(seedList);
    if (listener)
        listener->OnBuilderStatus("Starting search");
    seedList->AppendGene(new GeneExpression(currentSymbol.c_str(), currentSymbol.c_str(), "", dataSetId, 0, 0.0f));
    SearchCorrelated(*seedList);
}

void TandrilGraphBuilder::AddEdgeTo(const GeneExpression& entry)
{
    if (entry.id == currentId) {
        // The gene's own row, as a rule the first: it names the gene.
        if (!entry.name.empty())
            currentName = entry.name;
        if (!entry.symbol.empty())
            currentSymbol = entry.symbol;
        if (entry.geneId != 0)
            currentGeneId = entry.geneId;
        return;
    }
    if (finishedSent)
        grewAfterFinish = true;
    graph->AddEdge(currentId, currentGeneId, currentName.c_str(), currentSymbol.c_str(), entry.id, entry.geneId,
                   entry.name.c_str(), entry.symbol.c_str(), entry.score);
}

void TandrilGraphBuilder::SearchNextCandidate()
{
    int reached = 0;
    bool searching = false;
    while (nextCandidate < seedList->GetGeneCount() && nextCandidate <= kLastCandidate) {
        GeneExpression* candidate = seedList->GetGene(nextCandidate);
        reached = ++nextCandidate;
        if (!candidate || candidate->id == 0)
            continue;
        currentId = candidate->id;
        currentGeneId = candidate->geneId;
        currentName = candidate->name;
        currentSymbol = candidate->symbol;
        if (listener)
            listener->OnBuilderStatus(("Searching for " + currentName).c_str());
        neighbourList->Clear(false);
        SearchCorrelated(*neighbourList);
        searching = true;
        break;
    }
    // A completion that finds nothing left to search also ends the build,
    // so that a start gene without candidates still gets laid out.
    bool last = reached >= seedList->GetGeneCount() || reached >= kPageSize;
    if ((last || !searching) && !finishedSent && listener) {
        finishedSent = true;
        listener->OnBuilderFinished(this);
    } else if (!searching && grewAfterFinish && listener) {
        grewAfterFinish = false;
        listener->OnBuilderGraphCompleted(this);
    }
}

void TandrilGraphBuilder::OnGeneListChanged(int event, PagedGeneList* list, int param)
{
    switch (event) {
    case kListEventEntrySet:
        if (GeneExpression* entry = list->GetGene(param))
            AddEdgeTo(*entry);
        break;
    case kListEventQueryComplete:
        SearchNextCandidate();
        break;
    case kListEventQueryFailed:
        if (listener) {
            std::string status;
            list->GetStatusText(&status);
            // The listener may delete this builder, and with it the list.
            listener->OnBuilderFailed(this, status.c_str());
        }
        break;
    default:
        break;
    }
}

}
