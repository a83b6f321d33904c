#pragma once

#include <array>

namespace bench {

// One vertex of a lit, colour-tracked triangle as a floor keeps it: the
// normal, the colour and the position the frame's immediate-mode calls give.
struct LitVertex
{
    std::array<float, 3> normal;
    std::array<float, 4> colour;
    std::array<float, 3> position;
};

}
