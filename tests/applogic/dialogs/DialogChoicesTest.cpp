/*
 * Tests how the preferences dialog's choices are read from and stored into UserPreferences, and
 * checks the about box's version line. The fixture points XDG_CONFIG_HOME at a temporary folder
 * and resets process state before taking the preferences instance. It resets again when each test
 * ends. A recording listener notes, at each notification, which other preferences were already
 * written, which pins down the order in which StorePreferencesChoices stores them.
 */
#include "app/dialogs/AboutText.h"
#include "app/dialogs/PreferencesChoices.h"

#include "core/UserPreferences.h"
#include "core/UserPreferencesListener.h"
#include "platform/SettingsStore.h"

#include "support/ProcessState.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DialogChoicesTest : public testing::Test
{
protected:
    DialogChoicesTest()
    {
        // The variable is set before the reset and the Instance call. Because members are
        // destroyed in reverse order, the variable is restored before the temporary folder is
        // removed.
        environment.Set("XDG_CONFIG_HOME", folder.Path().string());
        ResetProcessState();
        preferences = UserPreferences::Instance();
    }
    ~DialogChoicesTest() override { ResetProcessState(); }

    TemporaryFolder folder;
    ScopedEnvironment environment;
    UserPreferences* preferences = nullptr;
};

TEST(MultisampleItemsTest, OffersOffThenEveryEvenCountUpToTheDisplaysLargest)
{
    struct Case
    {
        int maxMultisample;
        std::vector<std::string> items;
    };
    // The items are "Off", then 2, 4 and so on up to the largest even count not above the maximum.
    // A maximum below 2 leaves only "Off", and a maximum of 5 stops at 4.
    const Case cases[] = {
        {0, {"Off"}},
        {1, {"Off"}},
        {-4, {"Off"}},
        {2, {"Off", "2"}},
        {5, {"Off", "2", "4"}},
        {8, {"Off", "2", "4", "6", "8"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MultisampleItems(c.maxMultisample), c.items) << "largest count " << c.maxMultisample;
}

TEST_F(DialogChoicesTest, SelectsTheItemOfTheStoredCountOrNoneAboveTheDisplaysLargest)
{
    struct Case
    {
        int maxMultisample;
        int multisample;
        int item;
    };
    // The item is the stored count halved, with Off as item 0, so 4 samples is item 2. A count
    // above the maximum selects no item, which is -1.
    const Case cases[] = {
        {8, 0, 0}, {8, 4, 2}, {8, 8, 4}, {4, 8, -1}, {0, 4, -1}, {1, 0, 0},
    };
    for (const Case& c : cases) {
        preferences->SetMaxMultisample(c.maxMultisample);
        preferences->SetMultisample(c.multisample);
        EXPECT_EQ(ReadPreferencesChoices(*preferences).multisampleItem, c.item)
            << c.multisample << " samples of at most " << c.maxMultisample;
    }
}

TEST_F(DialogChoicesTest, AStoredCountAboveTheDisplaysLargestBecomesOffOnOk)
{
    preferences->SetMaxMultisample(4);
    preferences->SetMultisample(8);
    // The unmatched count reads as item -1. Storing that writes 0 both to the preferences and to
    // the settings store.
    StorePreferencesChoices(ReadPreferencesChoices(*preferences), *preferences);
    EXPECT_EQ(preferences->GetMultisample(), 0);
    EXPECT_EQ(SettingsStore::Instance().GetProfileInt("Settings", "Multisample", -1), 0);
}

TEST_F(DialogChoicesTest, TheSliderShowsWholeSecondsFromTheSlowEndAndOkStoresThem)
{
    struct Case
    {
        float seconds;
        int position;
        float stored;
    };
    // The position runs from 10 at 0 seconds down to 0 at 10 seconds and uses whole seconds only.
    // So 2.5 s becomes 2 s at position 8, and storing position 8 gives back 2.0, not 2.5.
    const Case cases[] = {
        {2.5f, 8, 2.0f}, {0.0f, 10, 0.0f}, {10.0f, 0, 10.0f}, {0.9f, 10, 0.0f},
        // Outside the slider's range: the nearer end.
        {25.0f, 0, 10.0f}, {-3.0f, 10, 0.0f},
    };
    for (const Case& c : cases) {
        preferences->SetBookmarkAnimationSpeed(c.seconds);
        const PreferencesChoices choices = ReadPreferencesChoices(*preferences);
        EXPECT_EQ(choices.animationSliderPosition, c.position) << c.seconds << " s";
        StorePreferencesChoices(choices, *preferences);
        EXPECT_EQ(preferences->GetBookmarkAnimationSpeed(), c.stored) << c.seconds << " s";
    }
}

TEST_F(DialogChoicesTest, ReadsTheCheckBoxesFromThePreferences)
{
    preferences->SetAutomaticVersionCheck(false);
    preferences->SetAutoRotateView(true);
    preferences->SetFasterLowerQualityExpressorDrawing(true);
    preferences->SetVerticalSync(false);
    const PreferencesChoices choices = ReadPreferencesChoices(*preferences);
    EXPECT_FALSE(choices.automaticVersionCheck);
    EXPECT_TRUE(choices.autoRotateView);
    EXPECT_TRUE(choices.fasterLowerQualityExpressorDrawing);
    EXPECT_FALSE(choices.verticalSync);
}

// Notes, at each notification, which of the silent preferences (version
// check, animation time) have been stored already.
class OrderRecorder : public UserPreferencesListener
{
public:
    explicit OrderRecorder(const UserPreferences& preferences)
        : preferences(preferences)
    {
    }
    void PreferenceChanged(int preferenceId) override
    {
        // Appends " check" when the version check is already off, and " time" when the animation
        // time already reads 7 seconds.
        calls.push_back(std::to_string(preferenceId) + (preferences.GetAutomaticVersionCheck() ? "" : " check")
                        + (preferences.GetBookmarkAnimationSpeed() == 7.0f ? " time" : ""));
    }

    const UserPreferences& preferences;
    std::vector<std::string> calls;
};

TEST_F(DialogChoicesTest, OkStoresEveryChoiceInTheListenersOrderAndOnlyWhatChanged)
{
    preferences->SetMaxMultisample(8);
    OrderRecorder recorder(*preferences);
    preferences->AddListener(&recorder);

    PreferencesChoices choices = ReadPreferencesChoices(*preferences);
    choices.automaticVersionCheck = false;
    choices.autoRotateView = !choices.autoRotateView;
    choices.multisampleItem = 3;
    choices.fasterLowerQualityExpressorDrawing = !choices.fasterLowerQualityExpressorDrawing;
    choices.verticalSync = !choices.verticalSync;
    choices.animationSliderPosition = 3;
    StorePreferencesChoices(choices, *preferences);

    // Only the four changed preferences that notify appear here. Each notification already sees
    // the version check off, and none sees the time at 7, so the time is stored only after all of
    // them. Item 3 stores 6 samples, and slider position 3 stores 7 seconds, kept as 7000.
    const std::vector<std::string> expected{
        std::to_string(PrefAutoRotateView) + " check",
        std::to_string(PrefMultisample) + " check",
        std::to_string(PrefFasterLowerQualityExpressorDrawing) + " check",
        std::to_string(PrefVerticalSync) + " check",
    };
    EXPECT_EQ(recorder.calls, expected);
    EXPECT_EQ(preferences->GetMultisample(), 6);
    EXPECT_EQ(preferences->GetBookmarkAnimationSpeed(), 7.0f);
    EXPECT_EQ(SettingsStore::Instance().GetProfileInt("Settings", "AutomaticVersionCheck", -1), 0);
    EXPECT_EQ(SettingsStore::Instance().GetProfileInt("Settings", "BookmarkAnimationSpeed", -1), 7000);

    recorder.calls.clear();
    // Storing the same choices again changes nothing, so no listener is called.
    StorePreferencesChoices(choices, *preferences);
    EXPECT_TRUE(recorder.calls.empty());
    // The recorder is a local, so it is removed before it goes out of scope.
    preferences->RemoveListener(&recorder);
}

TEST_F(DialogChoicesTest, AboutTextNamesTheProgramVersionAndBuild)
{
    // The text is the program's name line, then "Version", the version string, "Build" and the
    // build number.
    EXPECT_EQ(AboutVersionText(*preferences),
              "Corvane 2\nVersion " + preferences->GetVersion() + " Build " + std::to_string(preferences->GetBuildNumber()));
}

} // namespace
