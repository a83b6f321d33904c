#include "scene/layers/DrawableStreamLines.h"

#include "scene/layers/StreamLineTube.h"

#include <GL/glew.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <new>
#include <span>

namespace {

constexpr std::size_t kThinningLineCount = 100000;

}

std::size_t StreamLineDrawStep(std::size_t count)
{
    return count > kThinningLineCount ? count / kThinningLineCount : 1;
}

void DrawableStreamLines::DrawLines(const float* rgb)
{
    std::span<const StreamLine> lines = GetLines();
    std::size_t step = StreamLineDrawStep(lines.size());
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
        written += WriteStreamLineTube(lines[i * step], base, 1.0f,
                                       static_cast<std::uint32_t>(written * kTubeSegmentVertices),
                                       vertices.data() + written * kTubeSegmentVertices,
                                       indices.data() + written * kTubeSegmentIndices);
    }
    vertices.resize(written * kTubeSegmentVertices);
    indices.resize(written * kTubeSegmentIndices);
}

void DrawableStreamLines::DrawMesh() const
{
    if (indices.empty())
        return;
    // The colour array leaves the current colour undefined.
    glPushAttrib(GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    constexpr GLsizei stride = sizeof(StreamLineTubeVertex);
    glColorPointer(3, GL_FLOAT, stride, vertices.data()->color);
    glNormalPointer(GL_FLOAT, stride, vertices.data()->normal);
    glVertexPointer(3, GL_FLOAT, stride, vertices.data()->position);
    // One call unless the count passes what a call can take.
    constexpr std::size_t kMostIndices = INT_MAX / 3 * 3;
    for (std::size_t first = 0; first < indices.size(); first += kMostIndices) {
        std::size_t count = std::min(kMostIndices, indices.size() - first);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, indices.data() + first);
    }
    glPopClientAttrib();
    glPopAttrib();
}

void DrawableStreamLines::Draw(bool rebuild, const float* rgb)
{
    if (!built || rebuild) {
        Build(rgb);
        built = true;
    }
    DrawMesh();
}
