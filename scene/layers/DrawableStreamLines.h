#pragma once

#include "core/LargeBuffer.h"
#include "data/ProjectionStreamLines.h"
#include "scene/layers/StreamLineTubeMesh.h"

#include <cstddef>
#include <cstdint>

// How many lines apart the drawn lines of a set of `count` lines lie: every
// line up to 100000, then every (count / 100000)th.
std::size_t StreamLineDrawStep(std::size_t count);

// The stream lines of a projection data set, drawn as lit tubes: one indexed
// mesh of all the drawn lines in large-buffer memory, drawn with one call.
// The mesh stays in that memory, from where the driver reads it: a copy of
// it in a GL buffer would cost the driver as much fresh memory again, page
// by page.
class DrawableStreamLines : public ProjectionStreamLines
{
public:
    // Builds the mesh on the first call and when rebuild is set, then draws
    // it; colour and positions are baked into it.
    virtual void Draw(bool rebuild, const float* rgb);
    // Draws the lines directly, line by line, thinned when there are many.
    virtual void DrawLines(const float* rgb);

private:
    void Build(const float* rgb);
    void DrawMesh() const;

    LargeVector<StreamLineTubeVertex> vertices;
    LargeVector<std::uint32_t> indices;
    bool built = false;
};
