#pragma once

#include "core/Vector3.h"
#include "data/StreamLinePoint.h"

#include <vector>

// One vertex of a drawn stream line, with the colour and normal it is sent
// with.
struct StreamLineVertex
{
    float color[4];
    Vector3 normal;
    Vector3 position;
};

// The base colour of a line: rgb, or white for null, brightened by half when
// its components sum below 0.9.
void StreamLineBaseColor(const float* rgb, float out[3]);

// Appends the three-sided tube around the line as triangles, six vertices a
// segment a side. A segment of no finite direction adds nothing.
void AppendStreamLineTube(const StreamLine& line, const float* rgb, float scale, std::vector<StreamLineVertex>* out);
// Appends the line as segments, two vertices a segment.
void AppendStreamLineSegments(const StreamLine& line, const float* rgb, std::vector<StreamLineVertex>* out);

// Draws one line as a lit tube, or as wide lines when fast; lines of fewer
// than two points draw nothing.
void DrawStreamLine(StreamLine line, const float* rgb, bool fast, float scale);
