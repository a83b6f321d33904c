/*
 * Keeps ten frames-per-second samples in a ring with a running sum, so each new sample replaces
 * the oldest one in constant time.
 */
#include "scene/renderer/FrameRateMeter.h"

bool FrameRateMeter::Frame(double now, double* mean)
{
    double elapsed = now - lastSampleTime;
    if (elapsed <= 0.0) {
        frames += 1.0;
        return false;
    }
    double sample = frames / elapsed;
    sum += sample - samples[index];
    // Index 0 means a full lap has passed; the very first sample also refreshes, averaged with
    // nine zero slots.
    bool refresh = index == 0;
    if (refresh)
        *mean = sum / SampleCount;
    samples[index] = sample;
    lastSampleTime = now;
    index = (index + 1) % SampleCount;
    frames = 1.0;
    return refresh;
}

FrameRateMeter& FrameRateMeter::Shared()
{
    static FrameRateMeter meter;
    return meter;
}

void FrameRateMeter::ResetShared()
{
    Shared() = FrameRateMeter();
}
