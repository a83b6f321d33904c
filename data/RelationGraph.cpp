/*
 * Holds the relation graph as nodes keyed by id, owned through raw pointers in the map and joined
 * by edges stored on both ends. Layout runs the Barnes-Hut minimizer, then refreshes each node's
 * nearest distance and the average node size.
 */
#include "data/RelationGraph.h"

#include "data/BarnesHutMinimizer.h"

#include <memory>

namespace GeneRelation {

RelationGraph::~RelationGraph()
{
    Clear();
}

void RelationGraph::Clear()
{
    // The map is emptied before any node is deleted.
    NodeMap removed;
    removed.swap(nodes);
    for (auto& [id, node] : removed)
        delete node;
}

GraphNode* RelationGraph::GetOrAddNode(int id, int geneId, const char* name, const char* symbol)
{
    auto found = nodes.find(id);
    // An existing id keeps its first gene id, name and symbol.
    if (found != nodes.end())
        return found->second;
    auto node = std::make_unique<GraphNode>(id, geneId, name, symbol);
    // Mapped before release, so a failed emplace still frees the node.
    nodes.emplace(id, node.get());
    return node.release();
}

GraphNode* RelationGraph::FindNode(int id) const
{
    auto found = nodes.find(id);
    return found == nodes.end() ? nullptr : found->second;
}

void RelationGraph::AddEdge(int idA, int geneIdA, const char* nameA, const char* symbolA, int idB, int geneIdB,
                            const char* nameB, const char* symbolB, float weight)
{
    GraphNode* a = GetOrAddNode(idA, geneIdA, nameA, symbolA);
    GraphNode* b = GetOrAddNode(idB, geneIdB, nameB, symbolB);
    a->AddNeighbour(b, weight);
    b->AddNeighbour(a, weight);
}

void RelationGraph::Layout()
{
    BarnesHutMinimizer minimizer(this);
    minimizer.Minimize();
    // An empty graph gets size 0 rather than a division by zero.
    if (nodes.empty()) {
        averageSize = 0.0f;
        return;
    }
    float sum = 0.0f;
    for (auto& [id, node] : nodes) {
        node->UpdateNearestDistance();
        sum += node->GetSize();
    }
    averageSize = sum / static_cast<float>(nodes.size());
}

}
