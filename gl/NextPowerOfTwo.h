#pragma once

// The larger of `minimum` and the smallest power of two not below `value`,
// computed in single precision (a value of 0 gives 0). Values above 2^30 give
// 2^30, the largest power of two an int holds.
int NextPowerOfTwo(float value, int minimum);
