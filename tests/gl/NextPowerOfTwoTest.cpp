/*
 * Checks NextPowerOfTwo against a table. Values round up to the next power of two, and a larger
 * minimum wins. With minimum 0, both 0 and 0.3 give 0. 3e9 stops at 1073741824, the same as 2^30.
 */
#include "gl/NextPowerOfTwo.h"

#include <gtest/gtest.h>

namespace {

TEST(NextPowerOfTwo, RaisesToAPowerOfTwoAndTheMinimum)
{
    struct Case
    {
        float value;
        int minimum;
        int expected;
    };
    const Case cases[] = {
        {1, 0, 1},       {2, 0, 2},        {3, 0, 4},       {5, 0, 8},     {100, 0, 128},
        {256, 0, 256},   {257, 0, 512},    {4096, 0, 4096}, {4097, 0, 8192}, {3, 16, 16},
        {32, 16, 32},    {0, 0, 0},        {0, 1, 1},       {0.3f, 0, 0},  {1.5f, 0, 2},
        {1073741824.0f, 0, 1073741824}, {3e9f, 0, 1073741824},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextPowerOfTwo(c.value, c.minimum), c.expected) << c.value << " min " << c.minimum;
}

}
