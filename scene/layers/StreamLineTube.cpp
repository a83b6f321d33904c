/*
 * Turns one stream line into a flat vertex list and draws it in immediate mode. On the tube path,
 * WriteStreamLineTube fills an indexed mesh, which is then expanded through its indices into plain
 * triangles. The fast path emits one vertex pair per segment, with a brightness taken from each
 * point's a.
 */
#include "scene/layers/StreamLineTube.h"

#include "gl/GLBeginEndScope.h"
#include "scene/layers/StreamLineTubeMesh.h"

#include <GL/glew.h>

#include <cstdint>

namespace {

StreamLineVertex Vertex(const float color[3], float factor, const Vector3& normal, const Vector3& position)
{
    return {{color[0] * factor, color[1] * factor, color[2] * factor, 1.0f}, normal, position};
}

}

void StreamLineBaseColor(const float* rgb, float out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = rgb ? rgb[i] : 1.0f;
    if (out[0] + out[1] + out[2] < 0.9f) {
        // Example: a base of (0.2, 0.2, 0.2) sums to 0.6 and becomes (0.3, 0.3, 0.3).
        for (int i = 0; i < 3; ++i)
            out[i] *= 1.5f;
    }
}

void AppendStreamLineTube(const StreamLine& line, const float* rgb, float scale, std::vector<StreamLineVertex>* out)
{
    if (line.size() < 2)
        return;
    float base[3];
    StreamLineBaseColor(rgb, base);
    // The buffers are sized for every segment, but degenerate segments are skipped, so only the
    // first written are filled.
    std::vector<StreamLineTubeVertex> vertices((line.size() - 1) * kTubeSegmentVertices);
    std::vector<std::uint32_t> indices((line.size() - 1) * kTubeSegmentIndices);
    // A first vertex of 0 makes the indices point straight into vertices.
    std::size_t written = WriteStreamLineTube(line, base, scale, 0, vertices.data(), indices.data());
    for (std::size_t i = 0; i < written * kTubeSegmentIndices; ++i) {
        const StreamLineTubeVertex& v = vertices[indices[i]];
        out->push_back({{v.color[0], v.color[1], v.color[2], 1.0f},
                        {v.normal[0], v.normal[1], v.normal[2]},
                        {v.position[0], v.position[1], v.position[2]}});
    }
}

void AppendStreamLineSegments(const StreamLine& line, const float* rgb, std::vector<StreamLineVertex>* out)
{
    if (line.size() < 2)
        return;
    float base[3];
    StreamLineBaseColor(rgb, base);
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        for (const StreamLinePoint* point : {&line[i], &line[i + 1]})
            out->push_back(Vertex(base, point->a * 1.5f + 0.38f, point->normal, point->position));
    }
}

void DrawStreamLine(StreamLine line, const float* rgb, bool fast, float scale)
{
    if (line.size() < 2)
        return;
    // The buffer is reused across calls on a thread, so its capacity is kept.
    thread_local std::vector<StreamLineVertex> vertices;
    vertices.clear();
    if (fast)
        AppendStreamLineSegments(line, rgb, &vertices);
    else
        AppendStreamLineTube(line, rgb, scale, &vertices);

    glPushAttrib(GL_CURRENT_BIT);
    if (fast)
        glLineWidth(2);
    {
        GLBeginEndScope primitive(fast ? GL_LINES : GL_TRIANGLES);
        for (const StreamLineVertex& vertex : vertices) {
            glColor4fv(vertex.color);
            glNormal3fv(&vertex.normal.x);
            glVertex3fv(&vertex.position.x);
        }
    }
    // glPushAttrib with GL_CURRENT_BIT does not save line width, so it is set back to 1 by hand.
    if (fast)
        glLineWidth(1);
    glPopAttrib();
}
