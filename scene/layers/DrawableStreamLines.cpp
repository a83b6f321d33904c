/*
 * Draws a set of stream lines either as plain lines or as a tube mesh, using only every step-th
 * line above 100000 lines in both paths. Draw builds the mesh once, or on request, through Build.
 * Build writes tube segments into client-side arrays and then moves them to buffer objects or
 * keeps them in memory. DrawMesh draws from whichever holds them.
 */
#include "scene/layers/DrawableStreamLines.h"

#include "gl/SoftwareRenderer.h"
#include "scene/layers/StreamLineTube.h"

#include <GL/glew.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <span>

namespace {

constexpr std::size_t kThinningLineCount = 100000;

}

std::size_t StreamLineDrawStep(std::size_t count)
{
    // For example, 250000 lines give step 2, so 125000 are drawn; 199999 lines give step 1, so all
    // are drawn.
    return count > kThinningLineCount ? count / kThinningLineCount : 1;
}

void DrawableStreamLines::DrawLines(const float* rgb)
{
    std::span<const StreamLine> lines = GetLines();
    std::size_t step = StreamLineDrawStep(lines.size());
    // Integer division drops the tail beyond drawn * step.
    std::size_t drawn = lines.size() / step;
    for (std::size_t i = 0; i < drawn; ++i)
        DrawStreamLine(lines[i * step], rgb, false, 1.0f);
}

void DrawableStreamLines::Build(const float* rgb)
{
    std::span<const StreamLine> lines = GetLines();
    std::size_t step = StreamLineDrawStep(lines.size());
    std::size_t drawn = lines.size() / step;
    std::size_t segments = 0;
    for (std::size_t i = 0; i < drawn; ++i)
        segments += std::max<std::size_t>(lines[i * step].size(), 1) - 1;
    // The 32-bit base index of every vertex must fit, so a count whose vertices would overflow
    // uint32 is treated as out of memory.
    if (segments > std::numeric_limits<std::uint32_t>::max() / kTubeSegmentVertices)
        throw std::bad_alloc();

    // Room for every segment; segments of no direction leave the end unused.
    vertices.clear();
    indices.clear();
    vertices.resize(segments * kTubeSegmentVertices);
    indices.resize(segments * kTubeSegmentIndices);
    float base[3];
    StreamLineBaseColor(rgb, base);
    std::size_t written = 0;
    for (std::size_t i = 0; i < drawn; ++i) {
        // WriteStreamLineTube returns how many segments it wrote. That count sets the base index
        // and the output offsets for the next line.
        written += WriteStreamLineTube(lines[i * step], base, 1.0f,
                                       static_cast<std::uint32_t>(written * kTubeSegmentVertices),
                                       vertices.data() + written * kTubeSegmentVertices,
                                       indices.data() + written * kTubeSegmentIndices);
    }
    // Shrinks the arrays to the segments actually written.
    vertices.resize(written * kTubeSegmentVertices);
    indices.resize(written * kTubeSegmentIndices);
    // indexCount is kept separately because Upload may free the client arrays.
    indexCount = indices.size();
    if (UsesBufferObjects())
        Upload();
    else
        ReleaseBuffers();
}

bool DrawableStreamLines::UsesBufferObjects() const
{
    switch (meshSource) {
    case StreamLineMeshSource::ClientMemory:
        return false;
    case StreamLineMeshSource::BufferObjects:
        return true;
    case StreamLineMeshSource::ByRenderer:
        break;
    }
    // ByRenderer uses buffer objects unless the current renderer is software.
    return !IsCurrentRendererSoftware();
}

void DrawableStreamLines::Upload()
{
    if (indices.empty()) {
        ReleaseBuffers();
        return;
    }
    for (GLName* buffer : {&vertexBuffer, &elementBuffer}) {
        if (!*buffer) {
            GLuint name = 0;
            glGenBuffers(1, &name);
            buffer->Reset(name);
        }
    }
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(StreamLineTubeVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glPopClientAttrib();
    // A driver that has no room for a mesh this size keeps drawing it from
    // memory.
    bool outOfMemory = false;
    // Drains every pending error; an out-of-memory among them falls back to client arrays.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        outOfMemory = outOfMemory || error == GL_OUT_OF_MEMORY;
    if (!vertexBuffer || !elementBuffer || outOfMemory) {
        ReleaseBuffers();
        return;
    }
    // The client copies are freed only after a successful upload, by swapping with empty vectors
    // to release their memory.
    LargeVector<StreamLineTubeVertex>().swap(vertices);
    LargeVector<std::uint32_t>().swap(indices);
}

void DrawableStreamLines::ReleaseBuffers()
{
    vertexBuffer.Reset();
    elementBuffer.Reset();
}

void DrawableStreamLines::DrawMesh() const
{
    if (indexCount == 0)
        return;
    // The colour array leaves the current colour undefined.
    glPushAttrib(GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer.Get());
    // Offsets into the bound buffers, or addresses where none is bound.
    auto vertexStart = reinterpret_cast<std::uintptr_t>(vertexBuffer ? nullptr : vertices.data());
    auto indexStart = reinterpret_cast<std::uintptr_t>(elementBuffer ? nullptr : indices.data());
    auto at = [](std::uintptr_t start, std::size_t offset) { return reinterpret_cast<const void*>(start + offset); };
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    constexpr GLsizei stride = sizeof(StreamLineTubeVertex);
    glColorPointer(3, GL_FLOAT, stride, at(vertexStart, offsetof(StreamLineTubeVertex, color)));
    glNormalPointer(GL_FLOAT, stride, at(vertexStart, offsetof(StreamLineTubeVertex, normal)));
    glVertexPointer(3, GL_FLOAT, stride, at(vertexStart, offsetof(StreamLineTubeVertex, position)));
    // One call unless the count passes what a call can take.
    constexpr std::size_t kMostIndices = INT_MAX / 3 * 3;
    for (std::size_t first = 0; first < indexCount; first += kMostIndices) {
        std::size_t count = std::min(kMostIndices, indexCount - first);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       at(indexStart, first * sizeof(std::uint32_t)));
    }
    glPopClientAttrib();
    glPopAttrib();
}

void DrawableStreamLines::Draw(bool rebuild, const float* rgb)
{
    // rgb is used only when building, so a later colour change needs rebuild set.
    if (!built || rebuild) {
        Build(rgb);
        built = true;
    }
    DrawMesh();
}
