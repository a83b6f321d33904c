/*
 * Tests ComputeStreamLineNormals: each point gets a unit normal perpendicular to the segment
 * toward the next point, and the last point copies the one before it. A segment of zero length
 * gives a zero normal. Lines of fewer than two points are left unchanged.
 */
#include "data/StreamLineNormals.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

StreamLinePoints LineThrough(std::initializer_list<Vector3> positions)
{
    StreamLinePoints line;
    for (const Vector3& position : positions) {
        StreamLinePoint point;
        point.position = position;
        // Presets every normal to (9, 9, 9), so a normal the function never wrote stays visible.
        point.normal = Vector3{9, 9, 9};
        line.push_back(point);
    }
    return line;
}

void ExpectNormal(const StreamLinePoint& point, float x, float y, float z)
{
    EXPECT_NEAR(point.normal.x, x, 1e-6);
    EXPECT_NEAR(point.normal.y, y, 1e-6);
    EXPECT_NEAR(point.normal.z, z, 1e-6);
}

TEST(StreamLineNormals, EachSegmentGetsAUnitPerpendicularAndTheLastPointCopies)
{
    StreamLinePoints line = LineThrough({{0, 0, 0}, {0, 0, 3}, {0, -2, 3}, {4, 1, 3}});
    ComputeStreamLineNormals(line);
    ExpectNormal(line[0], 1, 0, 0);
    ExpectNormal(line[1], 0, 0, 1);
    // The segment from (0, -2, 3) to (4, 1, 3) points along (0.8, 0.6, 0), and (-0.6, 0.8, 0) has
    // a dot product of 0 with it and length 1.
    ExpectNormal(line[2], -0.6f, 0.8f, 0);
    ExpectNormal(line[3], -0.6f, 0.8f, 0);

    // The last segment now runs along +z, so the third point gets (1, 0, 0) and the last point
    // copies it.
    line[3].position = Vector3{0, -2, 5};
    ComputeStreamLineNormals(line);
    ExpectNormal(line[2], 1, 0, 0);
    ExpectNormal(line[3], 1, 0, 0);
}

TEST(StreamLineNormals, EqualPointsGetAZeroNormalAndShortLinesStayAsTheyAre)
{
    StreamLinePoints line = LineThrough({{1, 2, 3}, {1, 2, 3}, {1, 3, 3}});
    ComputeStreamLineNormals(line);
    ExpectNormal(line[0], 0, 0, 0);
    ExpectNormal(line[1], 0, 0, 1);

    StreamLinePoints single = LineThrough({{1, 2, 3}});
    ComputeStreamLineNormals(single);
    // A single point keeps its preset normal.
    ExpectNormal(single[0], 9, 9, 9);
    StreamLinePoints empty;
    ComputeStreamLineNormals(empty);
    EXPECT_TRUE(empty.empty());
}

}
