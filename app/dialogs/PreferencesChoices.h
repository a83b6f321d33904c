#pragma once

#include <string>
#include <vector>

class UserPreferences;

// What the preferences dialog shows and hands back, apart from its controls:
// the four check boxes, the chosen multisample item (item k stands for 2k
// samples, item 0 "Off", -1 none) and the animation slider, whose left end is
// the slowest animation.
struct PreferencesChoices
{
    static constexpr int kSlowestSliderPosition = 0;
    static constexpr int kInstantSliderPosition = 10;

    bool automaticVersionCheck = true;
    bool autoRotateView = true;
    bool fasterLowerQualityExpressorDrawing = false;
    bool verticalSync = true;
    int multisampleItem = -1;
    int animationSliderPosition = kInstantSliderPosition;
};

// "Off", then every even sample count up to the display's largest.
std::vector<std::string> MultisampleItems(int maxMultisample);

PreferencesChoices ReadPreferencesChoices(const UserPreferences& preferences);

// Stores every choice through the preferences' setters, in the order that
// the preference listeners expect.
void StorePreferencesChoices(const PreferencesChoices& choices, UserPreferences& preferences);
