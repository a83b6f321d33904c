#include "gl/HermiteCurve.h"

HermiteCurve::HermiteCurve(float t0, float t1, float p0, float p1, float m0, float m1)
    : t0(t0)
    , t1(t1)
{
    // The slopes are per unit of time; the cubic runs over s in [0, 1].
    float span = t1 - t0;
    c0 = p0;
    c1 = span * m0;
    c2 = -3.0f * p0 + 3.0f * p1 - 2.0f * span * m0 - span * m1;
    c3 = 2.0f * p0 - 2.0f * p1 + span * m0 + span * m1;
}

float HermiteCurve::Evaluate(float t) const
{
    // A segment of no duration is a jump: dividing by its span would give
    // NaN, so it holds the start before t0 and the end from t0 on.
    float s = t1 == t0 ? (t < t0 ? 0.0f : 1.0f) : (t - t0) / (t1 - t0);
    return c0 + s * (c1 + s * (c2 + s * c3));
}
