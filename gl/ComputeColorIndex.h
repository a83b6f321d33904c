#pragma once

// The colour-table entry of a value inside a window (low, high): 0 at low,
// 255 at high, rounded and clamped to 0..255. A window of no width counts as
// one wide.
int ComputeColorIndex(const float window[2], float value);
