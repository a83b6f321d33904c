/*
 * Chooses a multisample count by asking the display about each candidate once and lowering the
 * request to the largest count offered.
 */
#include "app/glwindow/MultisampleChoice.h"

#include <vector>

MultisampleChoice ChooseMultisampleCount(int requested, const std::function<bool(int)>& offers)
{
    MultisampleChoice choice;
    // One sample counts as no multisampling.
    choice.samples = requested == 1 ? 0 : requested;
    std::vector<int> offered;
    for (int candidate : kMultisampleCandidates) {
        if (!offers(candidate))
            continue;
        offered.push_back(candidate);
        if (candidate > choice.maxSamples)
            choice.maxSamples = candidate;
    }
    // Request 8 with 4 and 2 offered gives 4; nothing offered gives 0.
    if (choice.samples > choice.maxSamples)
        choice.samples = choice.maxSamples;
    // Request 3 with 4 offered stays 3 and gets no format.
    for (int candidate : offered)
        choice.useFormat = choice.useFormat || (choice.samples != 0 && candidate == choice.samples);
    return choice;
}
