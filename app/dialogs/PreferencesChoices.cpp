/*
 * Converts between stored preferences and the dialog's control states, in both directions.
 * ReadPreferencesChoices maps stored values onto check boxes, a multisample item and a slider
 * position, and StorePreferencesChoices maps them back. The slider holds whole seconds counted
 * down from 10, so a round trip drops fractions.
 */
#include "app/dialogs/PreferencesChoices.h"

#include "core/UserPreferences.h"

#include <boost/format.hpp>

namespace {

int SliderPositionForSeconds(float seconds)
{
    // Times outside the slider's range (or not numbers at all) sit at the
    // nearer end rather than leave the slider undefined.
    const float slowest = PreferencesChoices::kInstantSliderPosition - PreferencesChoices::kSlowestSliderPosition;
    // Example: 2.5 seconds gives position 10 - 2 = 8. NaN or a negative time gives 10, the instant
    // end, and 30 seconds gives 0.
    if (!(seconds > 0.0f))
        seconds = 0.0f;
    if (seconds > slowest)
        seconds = slowest;
    return PreferencesChoices::kInstantSliderPosition - static_cast<int>(seconds);
}

} // namespace

std::vector<std::string> MultisampleItems(int maxMultisample)
{
    std::vector<std::string> items{"Off"};
    // With a largest count of 8 the list is Off, 2, 4, 6, 8. An odd largest count such as 5 stops
    // at 4, and 1 or less leaves only Off.
    if (maxMultisample > 1) {
        for (int samples = 2; samples <= maxMultisample; samples += 2)
            items.push_back((boost::format("%d") % samples).str());
    }
    return items;
}

PreferencesChoices ReadPreferencesChoices(const UserPreferences& preferences)
{
    PreferencesChoices choices;
    choices.automaticVersionCheck = preferences.GetAutomaticVersionCheck();
    choices.autoRotateView = preferences.GetAutoRotateView();
    choices.fasterLowerQualityExpressorDrawing = preferences.GetFasterLowerQualityExpressorDrawing();
    choices.verticalSync = preferences.GetVerticalSync();

    const int itemCount = static_cast<int>(MultisampleItems(preferences.GetMaxMultisample()).size());
    const int item = preferences.GetMultisample() / 2;
    // A stored count of 4 selects item 2; a count beyond the display's largest yields -1, no
    // selection.
    choices.multisampleItem = item >= 0 && item < itemCount ? item : -1;

    choices.animationSliderPosition = SliderPositionForSeconds(preferences.GetBookmarkAnimationSpeed());
    return choices;
}

void StorePreferencesChoices(const PreferencesChoices& choices, UserPreferences& preferences)
{
    preferences.SetAutomaticVersionCheck(choices.automaticVersionCheck);
    preferences.SetAutoRotateView(choices.autoRotateView);
    // No selection stores 0 samples, the same as Off.
    preferences.SetMultisample(choices.multisampleItem >= 0 ? 2 * choices.multisampleItem : 0);
    preferences.SetFasterLowerQualityExpressorDrawing(choices.fasterLowerQualityExpressorDrawing);
    preferences.SetVerticalSync(choices.verticalSync);
    preferences.SetBookmarkAnimationSpeed(
        static_cast<float>(PreferencesChoices::kInstantSliderPosition - choices.animationSliderPosition));
}
