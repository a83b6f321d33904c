#pragma once

#include "core/LargeBuffer.h"
#include "data/ProjectionStreamLines.h"
#include "gl/GLNames.h"
#include "scene/layers/StreamLineTubeMesh.h"

#include <cstddef>
#include <cstdint>

// How many lines apart the drawn lines of a set of `count` lines lie: every
// line up to 100000, then every (count / 100000)th.
std::size_t StreamLineDrawStep(std::size_t count);

// Where the tube mesh is drawn from. Mesa's software renderers copy a buffer
// object's data, page by page into fresh memory, so there the mesh stays in
// large-buffer memory, from where the driver reads it; a hardware driver
// would pull that memory across the bus every frame, so there it goes into
// buffer objects once. `ByRenderer` chooses by the current context's
// renderer; tests and benchmarks force either.
enum class StreamLineMeshSource { ByRenderer, ClientMemory, BufferObjects };

// The stream lines of a projection data set, drawn as lit tubes: one indexed
// mesh of all the drawn lines, drawn with one call.
class DrawableStreamLines : public ProjectionStreamLines
{
public:
    // Builds the mesh on the first call and when rebuild is set, then draws
    // it; colour and positions are baked into it.
    virtual void Draw(bool rebuild, const float* rgb);
    // Draws the lines directly, line by line, thinned when there are many.
    virtual void DrawLines(const float* rgb);

    // Takes effect at the next build.
    void SetMeshSource(StreamLineMeshSource source) { meshSource = source; }
    // Whether the built mesh is drawn from buffer objects.
    bool DrawsFromBufferObjects() const { return static_cast<bool>(vertexBuffer); }

private:
    void Build(const float* rgb);
    bool UsesBufferObjects() const;
    void Upload();
    void ReleaseBuffers();
    void DrawMesh() const;

    StreamLineMeshSource meshSource = StreamLineMeshSource::ByRenderer;
    // The mesh in memory, emptied once it is in the buffer objects.
    LargeVector<StreamLineTubeVertex> vertices;
    LargeVector<std::uint32_t> indices;
    GLName vertexBuffer{GLNameKind::Buffer};
    GLName elementBuffer{GLNameKind::Buffer};
    std::size_t indexCount = 0;
    bool built = false;
};
