/*
 * Gives each layer a small shift: Translation scales LayerJitterOffsets[index] by Step, and
 * Advance cycles index through the first CycleLength entries, while a human cycle starts at entry
 * 8 and never moves.
 */
#include "scene/layers/LayerJitter.h"

namespace {

constexpr int CycleLength = 8;
constexpr float Step = 0.1f;

}

const std::array<Vector3, 9> LayerJitterOffsets = {{
    {-1, -1, -1},
    {1, 1, 1},
    {1, -1, -1},
    {-1, -1, 1},
    {-1, 1, -1},
    {1, 1, -1},
    {1, -1, 1},
    {-1, 1, 1},
    {0, 0, 0},
}};

LayerJitterCycle::LayerJitterCycle(bool human) : human(human), index(human ? CycleLength : 0)
{
}

Vector3 LayerJitterCycle::Translation() const
{
    const Vector3& offset = LayerJitterOffsets[index];
    return {Step * offset.x, Step * offset.y, Step * offset.z};
}

void LayerJitterCycle::Advance()
{
    if (human)
        return;
    index = (index + 1) % CycleLength;
}
