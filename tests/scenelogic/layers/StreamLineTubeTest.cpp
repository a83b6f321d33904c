/*
 * Tests the stream-line drawing helpers: thinning of large line counts, the base colour, the line
 * segments and the tube built around each line. AppendReferenceTube rebuilds the tube the slow
 * way, working every rotation from its angle. The last test holds both AppendStreamLineTube and
 * the indexed WriteStreamLineTube mesh to that reference, bit for bit, over random lines. The
 * other tests pin single values: radii, end offsets and brightness for a given a, and what
 * single-point and zero-length input add.
 */
#include "core/FloatLimits.h"
#include "core/VectorMath.h"
#include "scene/layers/DrawableStreamLines.h"
#include "scene/layers/StreamLineTube.h"
#include "scene/layers/StreamLineTubeMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Every point gets the normal (0, 1, 0), which is perpendicular to segments along x, so the tube
// vertices of such segments lie in planes of constant x.
StreamLinePoint Point(float x, float y, float z, float a = 0.5f)
{
    StreamLinePoint point;
    point.position = {x, y, z};
    point.normal = {0, 1, 0};
    point.a = a;
    return point;
}

// The tube as it was built segment by segment, side after side, with every
// rotation worked from its angle: the reference the shared rings must match.
Vector3 Rotate(const Vector3& v, const Vector3& e, float angle)
{
    // Rotates v by angle about the unit axis e with Rodrigues' formula: v cos + e (e·v)(1 − cos) +
    // (e × v) sin.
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
    // A negative amount moves p against d.
    return {p.x + d.x * amount, p.y + d.y * amount, p.z + d.z * amount};
}

StreamLineVertex Vertex(const float color[3], float factor, const Vector3& normal, const Vector3& position)
{
    // Scales the colour by factor and sets alpha to 1, followed by the normal and then the
    // position, in StreamLineVertex's field order.
    return {{color[0] * factor, color[1] * factor, color[2] * factor, 1.0f}, normal, position};
}

void AppendReferenceTube(const StreamLinePoints& line, const float* rgb, float scale, std::vector<StreamLineVertex>* out)
{
    constexpr float kPi = 3.1415927f;
    // A line of fewer than two points has no segment and adds nothing.
    if (line.size() < 2)
        return;
    float base[3];
    StreamLineBaseColor(rgb, base);
    // Each of the three sides spans a third of a turn. Sides form the outer loop, so all of side
    // 0's segments come before side 1's, and the shared-ring mesh must give the same order.
    for (int side = 0; side < 3; ++side) {
        float angle0 = static_cast<float>(side) * 2 * kPi / 3;
        float angle1 = static_cast<float>(side + 1) * 2 * kPi / 3;
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const StreamLinePoint& from = line[i];
            const StreamLinePoint& to = line[i + 1];
            Vector3 e;
            Subtract(to.position, from.position, &e);
            // Repeated points give no direction and no triangles.
            if (e.x == 0 && e.y == 0 && e.z == 0)
                continue;
            Normalize(&e);
            // A non-finite point makes the normalised direction non-finite, so such segments are
            // dropped as well.
            if (!std::isfinite(e.x) || !std::isfinite(e.y) || !std::isfinite(e.z))
                continue;
            // Brightness is 1.7 a + 0.38, clamped to [0, 1]: a = 1 gives 2.08 and so 1, while a =
            // 0 gives 0.38.
            float f0 = ClampFloat(from.a * 1.7f + 0.38f, 0, 1);
            float f1 = ClampFloat(to.a * 1.7f + 0.38f, 0, 1);
            // Radius is 0.1 a, clamped to [0.08, 0.12] and then scaled: a = 1 gives 0.1, while a =
            // 0 gives 0.08.
            float r0 = ClampFloat(from.a * 0.1f, 0.08f, 0.12f) * scale;
            float r1 = ClampFloat(to.a * 0.1f, 0.08f, 0.12f) * scale;
            Vector3 a0 = Rotate(from.normal, e, angle0);
            Vector3 a1 = Rotate(from.normal, e, angle1);
            Vector3 b0 = Rotate(to.normal, e, angle0);
            Vector3 b1 = Rotate(to.normal, e, angle1);
            // Both ends reach 0.02 past their points along the segment, so neighbouring segments
            // overlap and leave no gap at a turn.
            Vector3 q0 = Offset(from.position, e, -0.02f);
            Vector3 q1 = Offset(to.position, e, 0.02f);
            // Two triangles per side make six vertices, 18 per segment: the first triangle is a1,
            // a0, b1 and the second b1, b0, a0.
            out->push_back(Vertex(base, f0, a1, Offset(q0, a1, r0)));
            out->push_back(Vertex(base, f0, a0, Offset(q0, a0, r0)));
            out->push_back(Vertex(base, f1, b1, Offset(q1, b1, r1)));
            out->push_back(Vertex(base, f1, b1, Offset(q1, b1, r1)));
            out->push_back(Vertex(base, f1, b0, Offset(q1, b0, r1)));
            out->push_back(Vertex(base, f0, a0, Offset(q0, a0, r0)));
        }
    }
}

TEST(StreamLineTube, ThinsAboveOneHundredThousandLines)
{
    struct Case { std::size_t count; std::size_t step; std::size_t drawn; };
    // The cases fit a step of count / 100000 with a minimum of 1: 150000 is still drawn whole,
    // 250000 halves to 125000, and 0 gets step 1, so the division below is defined.
    for (Case c : {Case{100000, 1, 100000}, Case{150000, 1, 150000}, Case{200000, 2, 100000},
                   Case{250000, 2, 125000}, Case{0, 1, 0}}) {
        EXPECT_EQ(StreamLineDrawStep(c.count), c.step) << c.count;
        EXPECT_EQ(c.count / StreamLineDrawStep(c.count), c.drawn) << c.count;
    }
}

TEST(StreamLineTube, TubeHasEighteenVerticesASegmentAroundTheLine)
{
    // a runs from 1 at the start to 0 at the end, so the two ends test both clamps, on radius and
    // on brightness.
    StreamLinePoints line = {Point(0, 0, 0, 1.0f), Point(2, 0, 0, 0.0f)};
    std::vector<StreamLineVertex> tube;
    AppendStreamLineTube(line, nullptr, 1.0f, &tube);
    ASSERT_EQ(tube.size(), 18u);
    for (const StreamLineVertex& vertex : tube) {
        float radius = std::hypot(vertex.position.y, vertex.position.z);
        bool start = vertex.position.x < 1;
        // a = 1 gives the widest radius and full brightness, a = 0 the
        // narrowest and 0.38 of the base colour.
        EXPECT_NEAR(radius, start ? 0.1f : 0.08f, 1e-5f);
        // The ends sit 0.02 outside the points at x = 0 and x = 2.
        EXPECT_NEAR(vertex.position.x, start ? -0.02f : 2.02f, 1e-5f);
        // A null colour is white, so the red channel holds the brightness alone.
        EXPECT_FLOAT_EQ(vertex.color[0], start ? 1.0f : 0.38f);
        // The normals are rotations of (0, 1, 0) about the x axis, so they stay unit length in the
        // y-z plane.
        EXPECT_NEAR(std::hypot(vertex.normal.y, vertex.normal.z), 1.0f, 1e-5f);
    }
}

TEST(StreamLineTube, ZeroLengthSegmentAddsNoVertex)
{
    // The first segment has zero length and is skipped; only the second gives vertices, 18 of them
    // and none non-finite.
    StreamLinePoints line = {Point(0, 0, 0), Point(0, 0, 0), Point(1, 0, 0)};
    std::vector<StreamLineVertex> tube;
    AppendStreamLineTube(line, nullptr, 1.0f, &tube);
    EXPECT_EQ(tube.size(), 18u);
    for (const StreamLineVertex& vertex : tube)
        EXPECT_TRUE(std::isfinite(vertex.position.x + vertex.position.y + vertex.position.z));
}

TEST(StreamLineTube, DarkColourIsBrightenedAndNullIsWhite)
{
    float out[3];
    const float dark[3] = {0.2f, 0.2f, 0.2f};
    StreamLineBaseColor(dark, out);
    // 0.2 is raised to 0.3, while 0.3 stays as it is.
    EXPECT_FLOAT_EQ(out[0], 0.3f);
    const float bright[3] = {0.3f, 0.3f, 0.3f};
    StreamLineBaseColor(bright, out);
    EXPECT_FLOAT_EQ(out[0], 0.3f);
    StreamLineBaseColor(nullptr, out);
    EXPECT_FLOAT_EQ(out[2], 1.0f);
}

TEST(StreamLineTube, FastSegmentsShadeUnclampedAndSkipSinglePoints)
{
    StreamLinePoints line = {Point(0, 0, 0, 1.0f), Point(1, 0, 0, 0.0f), Point(2, 0, 0, 0.0f)};
    std::vector<StreamLineVertex> segments;
    AppendStreamLineSegments(line, nullptr, &segments);
    // Each segment gives two vertices, and there are two segments. Brightness here is not clamped,
    // so a = 1 gives 1.88, above 1, and a = 0 gives 0.38.
    ASSERT_EQ(segments.size(), 4u);
    EXPECT_FLOAT_EQ(segments[0].color[0], 1.88f);
    EXPECT_FLOAT_EQ(segments[1].color[0], 0.38f);
    segments.clear();
    const StreamLinePoints single = {Point(0, 0, 0)};
    AppendStreamLineSegments(single, nullptr, &segments);
    AppendStreamLineTube(single, nullptr, 1.0f, &segments);
    // A single point yields nothing from either helper.
    EXPECT_TRUE(segments.empty());
}

// The indexed mesh, expanded triangle by triangle, is the reference tube bit
// for bit, in the same order, and so is the tube drawn vertex by vertex:
// lines of one point, repeated points, a non-finite point and turns in every
// direction included.
TEST(StreamLineTube, IndexedTubesAreTheTrianglesDrawnVertexByVertex)
{
    // A fixed seed makes the random lines, and any failure, repeat from run to run.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> step(-1, 1);
    std::uniform_real_distribution<float> value(-0.3f, 1.2f);
    std::vector<StreamLinePoints> lines;
    // One-point lines cover the case of no segment; there are three random copies of each length.
    for (int count : {1, 2, 3, 7, 40}) {
        for (int copy = 0; copy < 3; ++copy) {
            StreamLinePoints line;
            Vector3 at{step(random) * 50, step(random) * 50, step(random) * 50};
            for (int i = 0; i < count; ++i) {
                // Every fifth point, counting from the fourth, keeps the previous position, which
                // gives zero-length segments.
                if (i % 5 != 3) {
                    at.x += step(random);
                    at.y += step(random);
                    at.z += step(random);
                }
                StreamLinePoint point = Point(at.x, at.y, at.z, value(random));
                // The random normals are neither unit length nor perpendicular to the segments, so
                // the builders must treat such normals alike.
                point.normal = {step(random), step(random), step(random)};
                line.push_back(point);
            }
            lines.push_back(line);
        }
    }
    // The last line has 40 points; making point 5 infinite turns segments 4–5 and 5–6 non-finite.
    lines.back()[5].position.y = INFINITY;

    const float rgb[3] = {0.1f, 0.7f, 0.4f};
    float base[3];
    // The mesh writer takes the base colour already brightened, while the other two builders take
    // the raw rgb.
    StreamLineBaseColor(rgb, base);
    for (float scale : {1.0f, 2.5f}) {
        std::vector<StreamLineVertex> expected;
        std::vector<StreamLineVertex> appended;
        std::vector<StreamLineTubeVertex> vertices;
        std::vector<std::uint32_t> indices;
        for (const StreamLinePoints& line : lines) {
            AppendReferenceTube(line, rgb, scale, &expected);
            AppendStreamLineTube(line, rgb, scale, &appended);
            std::size_t segments = line.empty() ? 0 : line.size() - 1;
            std::size_t firstVertex = vertices.size();
            std::size_t firstIndex = indices.size();
            // Makes room for every segment, then shrinks to the count that WriteStreamLineTube
            // returns, since skipped segments write nothing.
            vertices.resize(firstVertex + segments * kTubeSegmentVertices);
            indices.resize(firstIndex + segments * kTubeSegmentIndices);
            // Passing firstVertex makes the written indices point into the shared vertex array
            // rather than the line's own slice.
            std::size_t written = WriteStreamLineTube(line, base, scale, static_cast<std::uint32_t>(firstVertex),
                                                      vertices.data() + firstVertex, indices.data() + firstIndex);
            vertices.resize(firstVertex + written * kTubeSegmentVertices);
            indices.resize(firstIndex + written * kTubeSegmentIndices);
        }
        // Each index stands for one vertex of the expanded triangles, in the same order.
        ASSERT_EQ(indices.size(), expected.size());
        ASSERT_EQ(appended.size(), expected.size());
        EXPECT_EQ(std::memcmp(appended.data(), expected.data(), expected.size() * sizeof(StreamLineVertex)), 0);
        for (std::size_t i = 0; i < indices.size(); ++i) {
            ASSERT_LT(indices[i], vertices.size());
            const StreamLineTubeVertex& got = vertices[indices[i]];
            const StreamLineVertex& want = expected[i];
            ASSERT_EQ(std::memcmp(got.color, want.color, sizeof got.color), 0) << i;
            // The reference's alpha is checked on its own to be 1.
            ASSERT_EQ(want.color[3], 1.0f);
            ASSERT_EQ(std::memcmp(&got.normal, &want.normal, sizeof got.normal), 0) << i;
            ASSERT_EQ(std::memcmp(&got.position, &want.position, sizeof got.position), 0) << i;
        }
    }
}

}
