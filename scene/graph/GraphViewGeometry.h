#pragma once

namespace GeneRelation {
class GraphNode;
}

// The graph view's geometry: the laid-out unit square becomes a square
// drawing area of side S = min(width, height) with a 50-pixel margin, which
// the 2-D view transform pans and then zooms.

// S: the side of the square drawing area.
float GraphDrawingSide(int width, int height);

// Where a node at graph position (px, py) goes before the view transform.
void GraphScreenPosition(const float* position, float side, float& x, float& y);

// Centres the square drawing area along the window's longer side; the pan
// along the other side stays.
void CentreGraphDrawingArea(int width, int height, float& panX, float& panY);

// One wheel notch: out towards 1.0, in towards 2.0; no change for delta 0.
float GraphZoomAfterWheel(float zoom, int delta);

// Whether the square of half side halfSide centred on (x, y) holds the point,
// sides included.
bool GraphNodeSquareContains(float x, float y, float halfSide, int pointX, int pointY);

// A label is left out when the node's nearest neighbour is bigger and that
// neighbour's name, at 10 pixels a character, would not fit between them.
bool GraphLabelCrowdsNeighbour(const GeneRelation::GraphNode& node, float side);
