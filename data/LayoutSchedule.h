#pragma once

#include <cmath>

namespace GeneRelation {

// The layout starts with exponents that give a smooth energy with few local
// minima and moves them, over its sweeps, to the final model.
struct LayoutExponents
{
    float attraction;
    float repulsion;
};

constexpr int kLayoutSweeps = 100;
constexpr LayoutExponents kFinalExponents{1.0f, 0.0f};

// The exponents of sweep `step` (1 to kLayoutSweeps).
LayoutExponents ExponentsForStep(int step);

struct StepChoice
{
    // 0 when no multiple lowered the energy.
    int multiple;
    float energy;
};

// Searches the multiple of a node's direction that lowers its energy most:
// halving from 32 while the last multiple tried was the best so far (or
// nothing improved yet), then doubling to 64 and 128 while that keeps
// improving. Only a strictly lower, finite energy counts. `energyAt(m)` is
// asked in exactly that order.
template <typename EnergyAt>
StepChoice SearchStepMultiple(float startEnergy, EnergyAt&& energyAt)
{
    StepChoice best{0, startEnergy};
    auto consider = [&](int multiple) {
        float energy = energyAt(multiple);
        if (std::isfinite(energy) && energy < best.energy)
            best = StepChoice{multiple, energy};
    };
    for (int multiple = 32; multiple >= 1; multiple /= 2) {
        if (best.multiple != 0 && best.multiple != 2 * multiple)
            break;
        consider(multiple);
    }
    for (int multiple = 64; multiple <= 128; multiple *= 2) {
        if (best.multiple != multiple / 2)
            break;
        consider(multiple);
    }
    return best;
}

}
