#pragma once

#include "data/GraphNode.h"

#include <map>
#include <string>

namespace GeneRelation {

// The genes of a graph view and their weighted, undirected relations, filled
// from a relation file or by the co-expression builder and then laid out in
// the unit square. The graph owns its nodes.
class RelationGraph
{
public:
    using NodeMap = std::map<int, GraphNode*>;

    RelationGraph() = default;
    virtual ~RelationGraph();
    RelationGraph(const RelationGraph&) = delete;
    RelationGraph& operator=(const RelationGraph&) = delete;

    virtual void Clear();
    // Replaces the graph by the relations of a comma-separated file and lays
    // it out; past 5000 rows the user is asked once whether to read on.
    // Throws std::runtime_error when the file cannot be opened (the graph is
    // empty then).
    virtual void ImportFile(const char* path);
    // Places the nodes, then tells each its nearest neighbour and keeps the
    // average node size.
    virtual void Layout();
    virtual void AddEdge(int idA, int geneIdA, const char* nameA, const char* symbolA, int idB, int geneIdB,
                         const char* nameB, const char* symbolB, float weight);
    // An existing node keeps its gene id, name and symbol.
    virtual GraphNode* GetOrAddNode(int id, int geneId, const char* name, const char* symbol);
    virtual GraphNode* FindNode(int id) const;
    virtual NodeMap::const_iterator Begin() const { return nodes.begin(); }
    virtual NodeMap::const_iterator End() const { return nodes.end(); }
    virtual int GetNodeCount() const { return static_cast<int>(nodes.size()); }
    // The mean node size of the last layout.
    virtual float GetAverageValue() const { return averageSize; }

private:
    NodeMap nodes;
    float averageSize = 0.0f;
};

}
