#pragma once

#include "core/Vector3.h"
#include "data/StreamLinePoint.h"

#include <cstddef>
#include <cstdint>

// One vertex of the tube mesh. OpenGL gets the colour with three components,
// which leaves alpha at 1 as the tubes drawn vertex by vertex have it. Plain
// floats, so that room for a mesh is made without writing to it.
struct StreamLineTubeVertex
{
    float color[3];
    float normal[3];
    float position[3];
};

// Each segment of a tube has a ring of vertices at either end, at 0, 120, 240
// and 360 degrees about the segment. The ring closes on a vertex of its own:
// the rotation by the float nearest 360 degrees is not exactly none.
constexpr std::size_t kTubeRingVertices = 4;
constexpr std::size_t kTubeSegmentVertices = 2 * kTubeRingVertices;
constexpr std::size_t kTubeSegmentIndices = 18;

// Writes the tube of the line as indexed triangles: the same triangles, in the
// same order, as AppendStreamLineTube, with each segment's ring vertices
// shared by its three sides. `vertices` and `indices` have room for
// kTubeSegmentVertices and kTubeSegmentIndices a segment; the indices count
// from `firstVertex`. `base` is the line's base colour (StreamLineBaseColor).
// Returns the segments written: a segment of no finite direction adds
// nothing.
std::size_t WriteStreamLineTube(const StreamLine& line, const float base[3], float scale, std::uint32_t firstVertex,
                                StreamLineTubeVertex* vertices, std::uint32_t* indices);
