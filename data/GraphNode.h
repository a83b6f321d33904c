#pragma once

#include <map>
#include <string>

namespace GeneRelation {

class GraphNode;

// Orders a node's neighbours by id, so that the layout adds their pulls in
// the same order whatever addresses the allocator gave the nodes.
struct NeighbourOrder
{
    bool operator()(const GraphNode* a, const GraphNode* b) const;
};

// One gene (data set) of a relation graph: its weighted edges, its place in
// the layout and what the view needs to draw and label it.
class GraphNode
{
public:
    using NeighbourMap = std::map<GraphNode*, float, NeighbourOrder>;

    // The position starts at a pseudo-random point of [-0.5, 0.5]^2 drawn
    // from the layout's seedable engine.
    GraphNode(int id, int geneId, const char* name, const char* symbol);
    virtual ~GraphNode() = default;
    GraphNode(const GraphNode&) = delete;
    GraphNode& operator=(const GraphNode&) = delete;

    virtual float* GetPosition() { return position; }
    virtual const float* GetPosition() const { return position; }
    virtual const std::string& GetSymbol() const { return symbol; }
    virtual const std::string& GetName() const { return name; }
    // The data-set id, the node's key in its graph.
    virtual int GetId() const { return id; }
    virtual int GetGeneId() const { return geneId; }
    // The sum of the node's edge weights.
    virtual float GetWeight() const { return weight; }
    // The first weight given for a neighbour stays; later ones change nothing.
    virtual void AddNeighbour(GraphNode* node, float edgeWeight);
    virtual NeighbourMap::const_iterator NeighboursBegin() const { return neighbours.begin(); }
    virtual NeighbourMap::const_iterator NeighboursEnd() const { return neighbours.end(); }
    virtual int GetNeighbourCount() const { return static_cast<int>(neighbours.size()); }
    virtual float GetSize() const { return size; }
    virtual void SetSize(float value) { size = value; }
    virtual float GetNearestDistance() const { return nearestDistance; }
    virtual GraphNode* GetNearestNeighbour() const { return nearestNeighbour; }
    // Finds the closest neighbour other than the node itself; a node with no
    // such neighbour keeps its previous nearest neighbour.
    virtual void UpdateNearestDistance();

private:
    NeighbourMap neighbours;
    float position[2];
    float weight = 0.0f;
    float nearestDistance;
    float size = 1.0f;
    int id;
    int geneId;
    std::string name;
    std::string symbol;
    GraphNode* nearestNeighbour = nullptr;
};

inline bool NeighbourOrder::operator()(const GraphNode* a, const GraphNode* b) const
{
    return a->GetId() < b->GetId();
}

}
