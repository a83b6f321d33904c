/*
 * Free functions for the graph view's screen geometry: the square drawing side, node placement
 * inside a 50-pixel margin, centring pan, wheel zoom steps, square hit tests and label crowding.
 * They share no state.
 */
#include "scene/graph/GraphViewGeometry.h"

#include "data/GraphNode.h"

#include <algorithm>

float GraphDrawingSide(int width, int height)
{
    return static_cast<float>(std::min(width, height));
}

void GraphScreenPosition(const float* position, float side, float& x, float& y)
{
    // Graph coordinates 0..1 span the side minus both margins; for example, side 600 puts 0.5 at
    // 0.5 * 500 + 50 = 300.
    x = position[0] * (side - 100.0f) + 50.0f;
    y = position[1] * (side - 100.0f) + 50.0f;
}

void CentreGraphDrawingArea(int width, int height, float& panX, float& panY)
{
    // Half the surplus, rounded to a whole pixel: a width of 800 and a height of 600 give panX
    // 100.
    if (width < height)
        panY = static_cast<float>(static_cast<int>((height - width) * 0.5f + 0.5f));
    else
        panX = static_cast<float>(static_cast<int>((width - height) * 0.5f + 0.5f));
}

float GraphZoomAfterWheel(float zoom, int delta)
{
    if (delta < 0)
        return std::max(zoom - 0.2f, 1.0f);
    if (delta > 0)
        return std::min(zoom + 0.2f, 2.0f);
    return zoom;
}

bool GraphNodeSquareContains(float x, float y, float halfSide, int pointX, int pointY)
{
    return pointX >= x - halfSide && pointX <= x + halfSide && pointY >= y - halfSide && pointY <= y + halfSide;
}

bool GraphLabelCrowdsNeighbour(const GeneRelation::GraphNode& node, float side)
{
    const GeneRelation::GraphNode* nearest = node.GetNearestNeighbour();
    if (!nearest || nearest->GetSize() <= node.GetSize())
        return false;
    return 10.0f * static_cast<float>(nearest->GetName().size()) > node.GetNearestDistance() * side;
}
