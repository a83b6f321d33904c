/*
 * Turns a stream line, whose points each carry a position, a normal and a value a, into coloured
 * vertices with normals and draws them in immediate-mode GL. DrawStreamLine chooses line segments
 * or a three-sided tube. It fills a per-thread buffer through the matching Append function and
 * sends the buffer in one begin/end block.
 */
#include "scene/StreamLineTube.h"

#include "core/FloatLimits.h"
#include "core/VectorMath.h"
#include "gl/GLBeginEndScope.h"

#include <GL/glew.h>

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
// Each tube segment is pushed this far past both ends along its direction, so neighbouring
// segments overlap at their joints.
constexpr float kEndOverlap = 0.02f;

// Rotation by angle about the unit axis e (Rodrigues).
Vector3 Rotate(const Vector3& v, const Vector3& e, float angle)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    float along = (1 - c) * Dot(e, v);
    Vector3 across;
    Cross(e, v, &across);
    return {c * v.x + along * e.x + s * across.x, c * v.y + along * e.y + s * across.y,
            c * v.z + along * e.z + s * across.z};
}

Vector3 Offset(const Vector3& p, const Vector3& d, float amount)
{
    return {p.x + d.x * amount, p.y + d.y * amount, p.z + d.z * amount};
}

StreamLineVertex Vertex(const float color[3], float factor, const Vector3& normal, const Vector3& position)
{
    return {{color[0] * factor, color[1] * factor, color[2] * factor, 1.0f}, normal, position};
}

bool IsFinite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}

// A null rgb means white. Colours summing below 0.9 are brightened by half, so (0.2, 0.2, 0.2)
// becomes (0.3, 0.3, 0.3). A component can then exceed 1, as (0.8, 0, 0) gives 1.2.
void StreamLineBaseColor(const float* rgb, float out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = rgb ? rgb[i] : 1.0f;
    if (out[0] + out[1] + out[2] < 0.9f) {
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
    // Three sides at 0, 120 and 240 degrees around the segment, where each side of each segment
    // adds two triangles, six vertices.
    for (int side = 0; side < 3; ++side) {
        float angle0 = static_cast<float>(side) * 2 * kPi / 3;
        float angle1 = static_cast<float>(side + 1) * 2 * kPi / 3;
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const StreamLinePoint& from = line[i];
            const StreamLinePoint& to = line[i + 1];
            Vector3 e;
            Subtract(to.position, from.position, &e);
            // Zero-length segments have no direction to rotate about, so they are skipped.
            if (e.x == 0 && e.y == 0 && e.z == 0)
                continue;
            Normalize(&e);
            if (!IsFinite(e))
                continue;
            // Brightness rises with a and is clamped to 0..1, so a = 0.2 gives 0.72.
            float f0 = ClampFloat(from.a * 1.7f + 0.38f, 0, 1);
            float f1 = ClampFloat(to.a * 1.7f + 0.38f, 0, 1);
            // The radius is a tenth of a, held within 0.08..0.12, then scaled, so a = 0.5 gives
            // 0.05, which is raised to 0.08.
            float r0 = ClampFloat(from.a * 0.1f, 0.08f, 0.12f) * scale;
            float r1 = ClampFloat(to.a * 0.1f, 0.08f, 0.12f) * scale;
            // Rotating each end's normal about the segment direction gives the side directions.
            // They serve as both offset and vertex normal, so shading varies smoothly around the
            // tube.
            Vector3 a0 = Rotate(from.normal, e, angle0);
            Vector3 a1 = Rotate(from.normal, e, angle1);
            Vector3 b0 = Rotate(to.normal, e, angle0);
            Vector3 b1 = Rotate(to.normal, e, angle1);
            Vector3 q0 = Offset(from.position, e, -kEndOverlap);
            Vector3 q1 = Offset(to.position, e, kEndOverlap);
            out->push_back(Vertex(base, f0, a1, Offset(q0, a1, r0)));
            out->push_back(Vertex(base, f0, a0, Offset(q0, a0, r0)));
            out->push_back(Vertex(base, f1, b1, Offset(q1, b1, r1)));
            out->push_back(Vertex(base, f1, b1, Offset(q1, b1, r1)));
            out->push_back(Vertex(base, f1, b0, Offset(q1, b0, r1)));
            out->push_back(Vertex(base, f0, a0, Offset(q0, a0, r0)));
        }
    }
}

void AppendStreamLineSegments(const StreamLine& line, const float* rgb, std::vector<StreamLineVertex>* out)
{
    if (line.size() < 2)
        return;
    float base[3];
    StreamLineBaseColor(rgb, base);
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        // Each segment emits both of its end points, so inner points appear twice, and this factor
        // is not clamped.
        for (const StreamLinePoint* point : {&line[i], &line[i + 1]})
            out->push_back(Vertex(base, point->a * 1.5f + 0.38f, point->normal, point->position));
    }
}

void DrawStreamLine(const StreamLine* line, const float* rgb, bool fast, float scale)
{
    if (!line || line->size() < 2)
        return;
    // Reused per thread so each call keeps the capacity of earlier calls, and clear empties it
    // without freeing.
    thread_local std::vector<StreamLineVertex> vertices;
    vertices.clear();
    if (fast)
        AppendStreamLineSegments(*line, rgb, &vertices);
    else
        AppendStreamLineTube(*line, rgb, scale, &vertices);

    // Saves the current colour and normal, which the loop overwrites. Line width is outside this
    // bit, so the fast path resets it to 1 itself.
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
    if (fast)
        glLineWidth(1);
    glPopAttrib();
}
