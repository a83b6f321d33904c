#pragma once

#include "data/QuadTree.h"

#include <vector>

namespace GeneRelation {

class GraphNode;
class RelationGraph;

// One body (or neighbour) met by a walk over the candidate points: the
// distances of the candidates in `mask`, packed from `start` of the walk's
// values, and the factor of their terms.
struct LaneRecord
{
    float factor;
    int start;
    unsigned mask;
};

// Places the nodes of a relation graph in the plane so that related genes
// lie close together and unrelated ones spread apart: attraction along the
// edges, repulsion between all nodes approximated by a Barnes-Hut quad-tree,
// and a weak pull towards the centre. Nodes move one at a time by a searched
// multiple of a Newton-like direction. At the end the layout is scaled into
// the unit square and every node gets a drawing size.
class BarnesHutMinimizer
{
public:
    explicit BarnesHutMinimizer(RelationGraph* graph);
    virtual ~BarnesHutMinimizer() = default;
    BarnesHutMinimizer(const BarnesHutMinimizer&) = delete;
    BarnesHutMinimizer& operator=(const BarnesHutMinimizer&) = delete;

    // The whole run: positions and sizes of the graph's nodes change.
    virtual void Minimize();

protected:
    // Rebuilds the tree from the positions at the start of a sweep.
    virtual void BuildTree();
    const QuadTree& GetTree() const { return tree; }
    // The energies of the node at the candidate points whose bits are set
    // in mask, from walks shared by pairs of candidates.
    void CandidateEnergies(int node, const float* xs, const float* ys, unsigned mask, float* energies);
    // The energies of the node at the candidate points whose bits are set
    // in `slots`, from one walk of the tree with the powers computed eight
    // at a time; false, computing nothing, where the processor has no AVX2.
    bool LaneCandidateEnergies(int node, const float* xs, const float* ys, unsigned slots, float* energies);

private:
    // The eight multiples of the step search.
    static constexpr int kCandidates = 8;

    struct Direction
    {
        float x = 0.0f;
        float y = 0.0f;
        float curvature = 0.0f;
    };

    void CopyGraph();
    float ComputeRepulsionFactor() const;
    void ComputeBarycentre();
    float RunSweep();
    // Energy at the node's own position, and its direction.
    float EnergyAndDirection(int node, float direction[2]);
    void RepulsionAtStart(int node, float& energy, Direction& direction) const;
    void RepulsionOfCandidates(std::int32_t cell, int node, const float* xs, const float* ys, unsigned mask,
                               float* energies) const;
    float RepulsionTerm(float weightFactor, float distance) const;
    float AttractionEnergy(int node, float x, float y) const;
    float GravitationEnergy(int node, float x, float y) const;
    // Energy at the node's own position, added to the direction; they
    // return their curvature.
    float AttractionAtStart(int node, float& energy, float direction[2]) const;
    float GravitationAtStart(int node, float& energy, float direction[2]) const;
    void WriteBack() const;

    RelationGraph* graph;
    float repulsionExponent = 0.0f;
    float repulsionFactor = 1.0f;
    float attractionExponent = 1.0f;
    float gravitationFactor = 0.01f;
    float barycentre[2] = {0.0f, 0.0f};

    std::vector<GraphNode*> nodes;
    std::vector<float> positions;
    std::vector<float> weights;
    // The edges as a compressed table in the nodes' neighbour order, edges
    // of a node to itself left out.
    std::vector<int> neighbourStart;
    std::vector<int> neighbourIndex;
    std::vector<float> neighbourWeight;
    float totalEdgeWeight = 0.0f;
    QuadTree tree;
    // Scratch of the lane walks: a record per body (or neighbour) met, and
    // the distances of its candidates packed one after another.
    std::vector<LaneRecord> laneRecords;
    std::vector<float> laneValues;
};

// Maps `box` to 0..1 along its longer side with the shorter side centred,
// carrying every node with it, and sizes each node by the root of its
// weight. Nothing changes when the box has no extent, or one too small to
// be inverted.
void ScaleIntoUnitSquare(const CellBox& box, RelationGraph& graph);

}
