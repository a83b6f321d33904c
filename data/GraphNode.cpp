/*
 * Represents one node of a gene relation graph. The constructor puts it at a random point,
 * AddNeighbour records weighted edges, and UpdateNearestDistance finds its closest neighbour in
 * the layout.
 */
#include "data/GraphNode.h"

#include "data/RelationRandom.h"

#include <cfloat>
#include <cmath>

namespace GeneRelation {

namespace {

float RandomCoordinate()
{
    // A draw of 0 gives -0.5 and a draw of 32767 gives 0.5.
    return static_cast<float>(NextRelationRandom() / 32767.0 - 0.5);
}

}

GraphNode::GraphNode(int id, int geneId, const char* name, const char* symbol)
    : nearestDistance(FLT_MAX)
    , id(id)
    , geneId(geneId)
    , name(name ? name : "")
    , symbol(symbol ? symbol : "")
{
    position[0] = RandomCoordinate();
    position[1] = RandomCoordinate();
}

void GraphNode::AddNeighbour(GraphNode* node, float edgeWeight)
{
    // Emplace fails for a neighbour with an id already present, so the weight is added only once
    // per neighbour.
    if (neighbours.emplace(node, edgeWeight).second)
        weight += edgeWeight;
}

void GraphNode::UpdateNearestDistance()
{
    // Starting at FLT_MAX lets any finite distance become the nearest.
    nearestDistance = FLT_MAX;
    for (const auto& [neighbour, edgeWeight] : neighbours) {
        if (neighbour == this)
            continue;
        double dx = neighbour->position[0] - position[0];
        double dy = neighbour->position[1] - position[1];
        float distance = static_cast<float>(std::sqrt(dx * dx + dy * dy));
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearestNeighbour = neighbour;
        }
    }
}

}
