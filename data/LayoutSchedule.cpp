/*
 * Exponents stay at their starting values through sweep 60, move linearly to the final ones over
 * sweeps 61 to 90, and stay final afterwards.
 */
#include "data/LayoutSchedule.h"

namespace GeneRelation {

LayoutExponents ExponentsForStep(int step)
{
    const float finalA = kFinalExponents.attraction;
    const float finalR = kFinalExponents.repulsion;
    if (step <= 60)
        return {finalA + 1.1f * (1.0f - finalR), finalR + 0.9f * (1.0f - finalR)};
    if (step <= 90) {
        // t falls from 1 at step 60 to 0 at step 90; step 75 gives 0.5.
        float t = (0.9f - static_cast<float>(step) / 100.0f) / 0.3f;
        return {finalA + 1.1f * (1.0f - finalR) * t, finalR + 0.9f * (1.0f - finalR) * t};
    }
    return kFinalExponents;
}

}
