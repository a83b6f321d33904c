#pragma once

#include <functional>

// The sample counts an OpenGL window asks the display for, largest first.
constexpr int kMultisampleCandidates[] = {6, 4, 2};

struct MultisampleChoice
{
    // The requested count, lowered to the largest offered; what the
    // preferences keep.
    int samples = 0;
    // The largest candidate the display offers, 0 for none.
    int maxSamples = 0;
    // The window gets the multisample format of `samples`. Only a count that
    // is itself one of the offered candidates has a format: any other leaves
    // the window on its ordinary format.
    bool useFormat = false;
};

// requested: the user's preference, 1 counting as 0; offers(n): whether the
// display has a format with n samples, asked once for each candidate.
MultisampleChoice ChooseMultisampleCount(int requested, const std::function<bool(int)>& offers);
