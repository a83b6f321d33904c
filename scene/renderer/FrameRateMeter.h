#pragma once

#include <array>

// The frame-rate read-out's sampling: each frame either takes a sample of
// frames per second since the last one or, when no time has passed, counts
// one more frame toward the next. The read-out shows the mean of the last
// ten samples, refreshed every tenth sample. Every scene renderer of the
// process shares one meter.
class FrameRateMeter
{
public:
    // One frame at `now` (seconds). True, with the mean in `mean`, when the
    // read-out is to show a new value.
    bool Frame(double now, double* mean);

    static FrameRateMeter& Shared();
    // Back to the first state, for tests.
    static void ResetShared();

private:
    static constexpr int SampleCount = 10;

    double frames = 1.0;
    double lastSampleTime = 0.0;
    std::array<double, SampleCount> samples{};
    double sum = 0.0;
    int index = 0;
};
