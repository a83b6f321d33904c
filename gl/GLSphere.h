#pragma once

#include <vector>

// A unit sphere about the z axis, cut into slices around it and stacks from
// pole to pole, kept as three vertex lists: a fan for each cap and one quad
// strip for the body between them.
class GLSphere
{
public:
    struct Vertex
    {
        float normal[3];
        float position[3];
    };

    // Asks beyond 239 are cut to 239. Throws std::invalid_argument when fewer
    // than 2 slices or 1 stack remain.
    GLSphere(int slices, int stacks);

    // Every vertex at position * radius + (x, y, z), with its normal.
    void Draw(float x, float y, float z, float radius) const;
    // Lines from each pole to its cap's ring, and the outline of every quad
    // of the body.
    void DrawWireframe(float x, float y, float z, float radius) const;

    // The pole, then its ring (the top one running backwards in theta).
    const std::vector<Vertex>& TopCap() const { return topCap; }
    const std::vector<Vertex>& BottomCap() const { return bottomCap; }
    // For each band, pairs of the lower and the upper ring vertex.
    const std::vector<Vertex>& Body() const { return body; }

private:
    std::vector<Vertex> topCap;
    std::vector<Vertex> bottomCap;
    std::vector<Vertex> body;
};
