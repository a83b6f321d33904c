#include "gl/NextPowerOfTwo.h"

#include <algorithm>
#include <cmath>

int NextPowerOfTwo(float value, int minimum)
{
    constexpr float largest = 1073741824.0f;
    float power = std::pow(2.0f, std::ceil(std::log(value) / std::log(2.0f)));
    // Keeps the conversion to int defined for huge and NaN values.
    if (!(power <= largest))
        power = value > largest ? largest : 0.0f;
    return std::max(static_cast<int>(power), minimum);
}
