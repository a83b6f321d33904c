/*
 * Builds an indexed three-sided tube mesh around a stream line. Each segment with a finite,
 * non-zero direction gets two rings written into consecutive slots, so degenerate segments leave
 * no hole. Ring vertices are rotated about the segment's direction from the point's normal and
 * pushed slightly past the segment's ends. Indices are then written side by side for the written
 * segments only, offset by firstVertex. The returned segment count tells the caller how much of
 * each buffer is filled.
 */
#include "scene/layers/StreamLineTubeMesh.h"

#include "core/FloatLimits.h"
#include "core/VectorMath.h"

#include <array>
#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
// Each ring sits 0.02 beyond its point along the segment, so the ends of neighbouring segments
// overlap.
constexpr float kEndOverlap = 0.02f;

struct Turn
{
    float cos;
    float sin;
};

// The ring's angles as the sides of a tube name them, side s running from
// s × 120 to (s + 1) × 120 degrees.
const std::array<Turn, kTubeRingVertices>& RingTurns()
{
    // The table is computed once, on the first call.
    static const std::array<Turn, kTubeRingVertices> turns = [] {
        std::array<Turn, kTubeRingVertices> made{};
        for (std::size_t j = 0; j < kTubeRingVertices; ++j) {
            float angle = static_cast<float>(j) * 2 * kPi / 3;
            made[j] = {std::cos(angle), std::sin(angle)};
        }
        return made;
    }();
    return turns;
}

// Rotation about the unit axis e (Rodrigues).
Vector3 Rotate(const Vector3& v, const Vector3& e, const Turn& turn)
{
    // Computes v cos θ + e (e·v)(1 − cos θ) + (e × v) sin θ, term by term.
    float along = (1 - turn.cos) * Dot(e, v);
    Vector3 across;
    Cross(e, v, &across);
    return {turn.cos * v.x + along * e.x + turn.sin * across.x, turn.cos * v.y + along * e.y + turn.sin * across.y,
            turn.cos * v.z + along * e.z + turn.sin * across.z};
}

Vector3 Offset(const Vector3& p, const Vector3& d, float amount)
{
    return {p.x + d.x * amount, p.y + d.y * amount, p.z + d.z * amount};
}

bool IsFinite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The ring of one end of a segment: centre q, radius r, around the axis e,
// starting from the point's normal.
void WriteRing(const StreamLinePoint& point, const Vector3& e, const Vector3& q, float r, const float color[3],
               StreamLineTubeVertex* ring)
{
    for (std::size_t j = 0; j < kTubeRingVertices; ++j) {
        Vector3 normal = Rotate(point.normal, e, RingTurns()[j]);
        Vector3 position = Offset(q, normal, r);
        ring[j] = {{color[0], color[1], color[2]}, {normal.x, normal.y, normal.z}, {position.x, position.y, position.z}};
    }
}

void Shade(const float base[3], float a, float out[3])
{
    // Example: an a of 0 gives 0.38 of the base; an a of 0.5 gives 1.23, clamped to the full base.
    float factor = ClampFloat(a * 1.7f + 0.38f, 0, 1);
    for (int i = 0; i < 3; ++i)
        out[i] = base[i] * factor;
}

}

std::size_t WriteStreamLineTube(const StreamLine& line, const float base[3], float scale, std::uint32_t firstVertex,
                                StreamLineTubeVertex* vertices, std::uint32_t* indices)
{
    if (line.size() < 2)
        return 0;
    std::size_t written = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const StreamLinePoint& from = line[i];
        const StreamLinePoint& to = line[i + 1];
        Vector3 e;
        Subtract(to.position, from.position, &e);
        // A zero step has no direction and is skipped before normalising.
        if (e.x == 0 && e.y == 0 && e.z == 0)
            continue;
        Normalize(&e);
        // Catches a direction that normalising left infinite or NaN.
        if (!IsFinite(e))
            continue;
        float c0[3];
        float c1[3];
        Shade(base, from.a, c0);
        Shade(base, to.a, c1);
        // Example: an a of 0.5 gives 0.05, which is clamped up to 0.08 and then multiplied by
        // scale.
        float r0 = ClampFloat(from.a * 0.1f, 0.08f, 0.12f) * scale;
        float r1 = ClampFloat(to.a * 0.1f, 0.08f, 0.12f) * scale;
        StreamLineTubeVertex* ring = vertices + written * kTubeSegmentVertices;
        WriteRing(from, e, Offset(from.position, e, -kEndOverlap), r0, c0, ring);
        WriteRing(to, e, Offset(to.position, e, kEndOverlap), r1, c1, ring + kTubeRingVertices);
        ++written;
    }
    // Side by side as the tube drawn vertex by vertex has them: each side
    // along the whole line before the next.
    std::uint32_t* index = indices;
    for (std::uint32_t side = 0; side < 3; ++side) {
        for (std::size_t segment = 0; segment < written; ++segment) {
            // firstVertex lets the mesh follow other vertices already in a shared buffer.
            std::uint32_t start = firstVertex + static_cast<std::uint32_t>(segment * kTubeSegmentVertices);
            std::uint32_t end = start + kTubeRingVertices;
            // Each side quad becomes two triangles between ring vertices side and side + 1 at both
            // ends; three sides give 18 indices per written segment.
            const std::uint32_t triangles[6] = {start + side + 1, start + side, end + side + 1,
                                                end + side + 1,   end + side,   start + side};
            for (std::uint32_t corner : triangles)
                *index++ = corner;
        }
    }
    return written;
}
