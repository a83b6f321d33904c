/*
 * Checks the stream-line drawing helpers: the step used to thin out large line counts, the tube
 * built around each segment, the base colour, and plain two-vertex segments. The tube and segment
 * cases pass a null colour, so the base is white and the expected colours are the shading factor
 * alone.
 */
#include "scene/DrawableStreamLines.h"
#include "scene/StreamLineTube.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

StreamLinePoint Point(float x, float y, float z, float a = 0.5f)
{
    StreamLinePoint point;
    point.position = {x, y, z};
    point.normal = {0, 1, 0};
    point.a = a;
    return point;
}

TEST(StreamLineDrawing, ThinsAboveOneHundredThousandLines)
{
    struct Case { std::size_t count; std::size_t step; std::size_t drawn; };
    for (Case c : {Case{100000, 1, 100000}, Case{150000, 1, 150000}, Case{200000, 2, 100000},
                   Case{250000, 2, 125000}, Case{0, 1, 0}}) {
        // A count of 0 still yields a step of 1, so the division below never divides by zero;
        // 250000 lines at step 2 draw 125000.
        EXPECT_EQ(StreamLineDrawStep(c.count), c.step) << c.count;
        EXPECT_EQ(c.count / StreamLineDrawStep(c.count), c.drawn) << c.count;
    }
}

TEST(StreamLineDrawing, TubeHasEighteenVerticesASegmentAroundTheLine)
{
    StreamLine line = {Point(0, 0, 0, 1.0f), Point(2, 0, 0, 0.0f)};
    std::vector<StreamLineVertex> tube;
    AppendStreamLineTube(line, nullptr, 1.0f, &tube);
    ASSERT_EQ(tube.size(), 18u);
    for (const StreamLineVertex& vertex : tube) {
        float radius = std::hypot(vertex.position.y, vertex.position.z);
        // The start ring lies near x = 0 and the end ring near x = 2, so x < 1 tells them apart;
        // each ring overhangs its point by 0.02.
        bool start = vertex.position.x < 1;
        // a = 1 gives the widest radius and full brightness, a = 0 the
        // narrowest and 0.38 of the base colour.
        EXPECT_NEAR(radius, start ? 0.1f : 0.08f, 1e-5f);
        EXPECT_NEAR(vertex.position.x, start ? -0.02f : 2.02f, 1e-5f);
        EXPECT_FLOAT_EQ(vertex.color[0], start ? 1.0f : 0.38f);
        EXPECT_NEAR(std::hypot(vertex.normal.y, vertex.normal.z), 1.0f, 1e-5f);
    }
}

TEST(StreamLineDrawing, ZeroLengthSegmentAddsNoVertex)
{
    // The repeated first point makes a segment of zero length; only the second segment adds its 18
    // vertices, and none of them may be NaN or infinite.
    StreamLine line = {Point(0, 0, 0), Point(0, 0, 0), Point(1, 0, 0)};
    std::vector<StreamLineVertex> tube;
    AppendStreamLineTube(line, nullptr, 1.0f, &tube);
    EXPECT_EQ(tube.size(), 18u);
    for (const StreamLineVertex& vertex : tube)
        EXPECT_TRUE(std::isfinite(vertex.position.x + vertex.position.y + vertex.position.z));
}

TEST(StreamLineDrawing, DarkColourIsBrightenedAndNullIsWhite)
{
    float out[3];
    const float dark[3] = {0.2f, 0.2f, 0.2f};
    StreamLineBaseColor(dark, out);
    EXPECT_FLOAT_EQ(out[0], 0.3f);
    const float bright[3] = {0.3f, 0.3f, 0.3f};
    StreamLineBaseColor(bright, out);
    EXPECT_FLOAT_EQ(out[0], 0.3f);
    StreamLineBaseColor(nullptr, out);
    EXPECT_FLOAT_EQ(out[2], 1.0f);
}

TEST(StreamLineDrawing, FastSegmentsShadeUnclampedAndSkipSinglePoints)
{
    StreamLine line = {Point(0, 0, 0, 1.0f), Point(1, 0, 0, 0.0f), Point(2, 0, 0, 0.0f)};
    std::vector<StreamLineVertex> segments;
    AppendStreamLineSegments(line, nullptr, &segments);
    // Two vertices for each of the two segments. The tube's colour is 1.0 at a = 1, but these
    // segments reach 1.88.
    ASSERT_EQ(segments.size(), 4u);
    EXPECT_FLOAT_EQ(segments[0].color[0], 1.88f);
    EXPECT_FLOAT_EQ(segments[1].color[0], 0.38f);
    segments.clear();
    // A one-point line has no segment, so neither builder appends anything.
    AppendStreamLineSegments(StreamLine{Point(0, 0, 0)}, nullptr, &segments);
    AppendStreamLineTube(StreamLine{Point(0, 0, 0)}, nullptr, 1.0f, &segments);
    EXPECT_TRUE(segments.empty());
}

}
