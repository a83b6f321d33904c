#pragma once

#include "data/PagedGeneListListener.h"

#include <memory>
#include <string>

class Atlas;
class GeneExpression;

namespace GeneRelation {

class RelationGraph;
class TandrilGraphBuilderListener;

// Grows a relation graph around one gene: the server's correlation search
// for the start gene gives the candidates, each linked to the start gene,
// then the same search for each of the first ten candidates in turn links
// that candidate to its own correlated genes. Driven by the change events of
// its two result lists on the GUI thread; Start returns at once.
class TandrilGraphBuilder : public PagedGeneListListener
{
public:
    // Neither the graph nor the listener (which may be null) is owned.
    TandrilGraphBuilder(RelationGraph* graph, TandrilGraphBuilderListener* listener);
    ~TandrilGraphBuilder() override;
    TandrilGraphBuilder(const TandrilGraphBuilder&) = delete;
    TandrilGraphBuilder& operator=(const TandrilGraphBuilder&) = delete;

    void OnGeneListChanged(int event, PagedGeneList* list, int param) override;
    // Begins the build, or restarts it with emptied lists; the graph keeps
    // the edges it has. The two options go unchanged to every search.
    virtual void Start(Atlas* atlas, const char* symbol, int dataSetId, int firstOption, int secondOption);

private:
    // Creates the list, or stops and empties the one there is.
    void ResetList(std::unique_ptr<PagedGeneList>& list);
    void AddEdgeTo(const GeneExpression& entry);
    void SearchNextCandidate();
    void SearchCorrelated(PagedGeneList& list);

    RelationGraph* graph;
    TandrilGraphBuilderListener* listener;
    std::unique_ptr<PagedGeneList> seedList;
    std::unique_ptr<PagedGeneList> neighbourList;
    std::string currentName;
    std::string currentSymbol;
    Atlas* atlas = nullptr;
    int currentId = 0;
    int currentGeneId = 0;
    int firstOption = -1;
    int secondOption = 0;
    int nextCandidate = 0;
    bool finishedSent = false;
    // Edges added since the finished notice.
    bool grewAfterFinish = false;
};

}
