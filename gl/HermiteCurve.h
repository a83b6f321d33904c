#pragma once

// A cubic from value p0 with slope m0 at time t0 to value p1 with slope m1
// at time t1. Times outside [t0, t1] extrapolate the cubic.
class HermiteCurve
{
public:
    HermiteCurve(float t0, float t1, float p0, float p1, float m0, float m1);

    float Evaluate(float t) const;

private:
    float t0;
    float t1;
    float c0;
    float c1;
    float c2;
    float c3;
};
