#include "gl/HermiteCurve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Sample
{
    float t0, t1, p0, p1, m0, m1;
    float t;
    float expected;
};

// Values inside the segment, its ends, extrapolation on both sides, and
// slopes that must be scaled by the segment's duration (equal slopes along
// the chord make a straight line).
TEST(HermiteCurve, EvaluatesTheCubic)
{
    const Sample samples[] = {
        {0, 2, 0, 1, 0, 0, 0, 0},
        {0, 2, 0, 1, 0, 0, 1, 0.5f},
        {0, 2, 0, 1, 0, 0, 2, 1},
        {0, 2, 0, 1, 0, 0, 4, -4},
        {0, 2, 0, 1, 0, 0, -2, 5},
        {0, 2, 0, 1, 0, 0, 0.5f, 0.15625f},
        {0, 2, 0, 2, 1, 1, 0.5f, 0.5f},
        {0, 2, 0, 2, 1, 1, 5, 5},
        {10, 14, 3, 3, 2, 2, 11, 3.75f},
    };
    for (const Sample& s : samples) {
        HermiteCurve curve(s.t0, s.t1, s.p0, s.p1, s.m0, s.m1);
        EXPECT_NEAR(curve.Evaluate(s.t), s.expected, 1e-5f)
            << "segment " << s.t0 << ".." << s.t1 << " from " << s.p0 << " to " << s.p1 << " at " << s.t;
    }
}

TEST(HermiteCurve, SegmentOfNoDurationJumpsInsteadOfGivingNaN)
{
    HermiteCurve curve(1, 1, 3, 7, 5, 5);
    EXPECT_EQ(curve.Evaluate(0.5f), 3.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 7.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 7.0f);
}

}
