#include "scene/space/CentringOrigin.h"

std::array<float, 3> CentringOrigin(const float point[3], const unsigned dimensions[3], const float transform[16])
{
    // The point as the flipped, centred volume places it, negated.
    const float v[3] = {
        -(point[0] - static_cast<float>(dimensions[0]) / 2),
        point[1] - static_cast<float>(dimensions[1]) / 2,
        point[2] - static_cast<float>(dimensions[2]) / 2,
    };
    std::array<float, 3> origin{};
    for (int i = 0; i < 3; ++i) {
        // Column-major: row i, column j at 4j + i; the translation in 12..14.
        origin[i] = transform[i] * v[0] + transform[4 + i] * v[1] + transform[8 + i] * v[2] - transform[12 + i];
    }
    return origin;
}
