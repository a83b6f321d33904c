#pragma once

// Seconds on a monotonic clock that never wraps or jumps with the wall clock;
// for animation timing and throttling.
double CurrentTimeSeconds();

void SleepMilliseconds(int milliseconds);
