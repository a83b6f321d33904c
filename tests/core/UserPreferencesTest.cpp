/*
 * Tests the process-wide UserPreferences singleton against a settings store kept in a temporary
 * folder through XDG_CONFIG_HOME. The fixture sets that variable before it resets process state,
 * and it resets again on teardown. Store writes values straight into the Settings section and
 * Stored reads them back, so tests can plant input for the getters and check what the setters
 * write. A recording listener checks which setters notify, and in what order. Other tests cover
 * parsing of the version-check time and the layout mode derived from stored flags.
 */
#include "core/UserPreferences.h"

#include "core/ProgramVersion.h"
#include "core/VersionCheckTime.h"
#include "platform/SettingsStore.h"
#include "support/ProcessState.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

namespace {

class UserPreferencesTest : public testing::Test
{
protected:
    UserPreferencesTest()
    {
        // The variable is set before ResetProcessState runs, so the store used by the test body
        // lives in the temporary folder.
        environment.Set("XDG_CONFIG_HOME", folder.Path().string());
        ResetProcessState();
    }
    ~UserPreferencesTest() override { ResetProcessState(); }

    // Writes past UserPreferences, so a test can plant raw values and see the rules the getters
    // apply when reading them.
    void Store(const char* name, int value) { SettingsStore::Instance().WriteProfileInt("Settings", name, value); }
    void Store(const char* name, const std::string& value)
    {
        SettingsStore::Instance().WriteProfileString("Settings", name, value);
    }
    // Gives nullopt for a key never written, which a test uses to show that a setter wrote
    // nothing.
    std::optional<std::string> Stored(const char* name)
    {
        return SettingsStore::Instance().FindProfileString("Settings", name);
    }

    TemporaryFolder folder;
    ScopedEnvironment environment;
};

// Records each notified preference id in order; onChange lets a test act from inside the
// notification, for example to read the new value or remove another listener.
class RecordingListener : public UserPreferencesListener
{
public:
    void PreferenceChanged(int preferenceId) override
    {
        changes.push_back(preferenceId);
        if (onChange)
            onChange();
    }
    std::vector<int> changes;
    std::function<void()> onChange;
};

TEST_F(UserPreferencesTest, WithoutStoredValuesTheDefaultsHold)
{
    UserPreferences* preferences = UserPreferences::Instance();
    EXPECT_TRUE(preferences->GetAutoRotateView());
    EXPECT_TRUE(preferences->GetVerticalSync());
    EXPECT_TRUE(preferences->GetAutomaticVersionCheck());
    EXPECT_FALSE(preferences->GetFasterLowerQualityExpressorDrawing());
    EXPECT_FALSE(preferences->GetAskedOptimizeVideoSettings());
    EXPECT_FALSE(preferences->GetPerspectiveProjection());
    EXPECT_FALSE(preferences->GetVolumeRenderingActive());
    EXPECT_EQ(preferences->GetMultisample(), 0);
    EXPECT_EQ(preferences->GetLastVersionRun(), 0);
    EXPECT_FLOAT_EQ(preferences->GetBookmarkAnimationSpeed(), 2.0f);
    // With no stored LastVersionCheck, a check counts as due.
    EXPECT_TRUE(preferences->IsVersionCheckDue());
    EXPECT_EQ(preferences->GetServerUrl(), "http://www.corvane.example");
    EXPECT_EQ(preferences->GetAtlasListUrl(), "http://www.corvane.example/Corvane2/atlases.xml");
    EXPECT_EQ(preferences->GetAppcastUrl(), "http://www.corvane.example/Corvane2/windows-appcast.xml");
    // Repeated Instance calls return the same object.
    EXPECT_EQ(UserPreferences::Instance(), preferences);
}

TEST_F(UserPreferencesTest, IdentityComesFromTheBuildAndTheSystem)
{
    ProgramVersion version = GetProgramVersion();
    UserPreferences* preferences = UserPreferences::Instance();
    EXPECT_EQ(preferences->GetBuildNumber(), version.build);
    std::string expectedVersion = std::to_string(version.major) + "." + std::to_string(version.minor);
    // A zero patch number is left out, so version 3.1.0 reads as 3.1.
    if (version.patch)
        expectedVersion += "." + std::to_string(version.patch);
    EXPECT_EQ(preferences->GetVersion(), expectedVersion);
    // The system part only has to be two dot-separated numbers, because it depends on the machine
    // running the test.
    EXPECT_THAT(preferences->GetUserAgent(),
                testing::MatchesRegex("Corvane/" + expectedVersion + R"( \(Linux [0-9]+\.[0-9]+\) CV/)" +
                                      std::to_string(version.build)));
}

TEST_F(UserPreferencesTest, StoredValuesAreReadWithTheirRules)
{
    // The trailing slash is kept and the path is appended without trimming, which gives the double
    // slash expected below.
    Store("Host", "http://localhost:8080/");
    Store("AutoRotateView", 0);
    // Any nonzero int reads as true (5 gives true), while the negative Multisample and
    // LastVersionRun both read as 0.
    Store("VerticalSync", 5);
    Store("Multisample", -3);
    Store("LastVersionRun", -1);
    Store("VolumeRenderingTextureSize", 256);
    Store("PerspectiveProjection", 1);
    UserPreferences* preferences = UserPreferences::Instance();
    EXPECT_EQ(preferences->GetAtlasListUrl(), "http://localhost:8080//Corvane2/atlases.xml");
    EXPECT_FALSE(preferences->GetAutoRotateView());
    EXPECT_TRUE(preferences->GetVerticalSync());
    EXPECT_EQ(preferences->GetMultisample(), 0);
    EXPECT_EQ(preferences->GetLastVersionRun(), 0);
    EXPECT_EQ(preferences->GetVolumeRenderingTextureSize(), 256);
    EXPECT_TRUE(preferences->GetPerspectiveProjection());
}

TEST_F(UserPreferencesTest, BookmarkAnimationSpeedIsClampedWhenRead)
{
    // Stored in milliseconds and read as seconds: 2500 gives 2.5 and 0 stays 0, while 15000 and -1
    // both come back as 10.
    const std::pair<int, float> cases[] = {{15000, 10.0f}, {0, 0.0f}, {-1, 10.0f}, {2500, 2.5f}};
    for (auto [stored, seconds] : cases) {
        Store("BookmarkAnimationSpeed", stored);
        // Destroying the singleton makes the next Instance call pick up the number just stored.
        UserPreferences::DestroyInstance();
        EXPECT_FLOAT_EQ(UserPreferences::Instance()->GetBookmarkAnimationSpeed(), seconds) << stored;
    }
    UserPreferences* preferences = UserPreferences::Instance();
    // The setter stores milliseconds (12.5 becomes 12500), and the getter returns 12.5 even though
    // a stored 15000 reads back as 10.
    preferences->SetBookmarkAnimationSpeed(12.5f);
    EXPECT_EQ(Stored("BookmarkAnimationSpeed"), "12500");
    EXPECT_FLOAT_EQ(preferences->GetBookmarkAnimationSpeed(), 12.5f);
}

TEST_F(UserPreferencesTest, SettersWriteAndNotifyOnlyOnChange)
{
    UserPreferences* preferences = UserPreferences::Instance();
    RecordingListener listener;
    // Adding the same listener twice and adding null must not produce duplicate or null
    // notifications: each change appears once in changes.
    preferences->AddListener(&listener);
    preferences->AddListener(&listener);
    preferences->AddListener(nullptr);

    // Both values equal the defaults, so neither call notifies or writes anything.
    preferences->SetMultisample(0);
    preferences->SetAutoRotateView(true);
    EXPECT_TRUE(listener.changes.empty());
    EXPECT_FALSE(Stored("Multisample"));

    // The check runs inside the notification, so the new value must already be visible when
    // listeners are called.
    listener.onChange = [&] { EXPECT_EQ(preferences->GetMultisample(), 4); };
    preferences->SetMultisample(4);
    listener.onChange = nullptr;
    preferences->SetAutoRotateView(false);
    preferences->SetFasterLowerQualityExpressorDrawing(true);
    preferences->SetVerticalSync(false);
    // These two are stored but send no notification, since the expected list holds only four ids.
    preferences->SetAutomaticVersionCheck(false);
    preferences->SetAskedOptimizeVideoSettings(true);
    EXPECT_EQ(listener.changes, (std::vector<int>{PrefMultisample, PrefAutoRotateView,
                                                  PrefFasterLowerQualityExpressorDrawing, PrefVerticalSync}));
    EXPECT_EQ(Stored("Multisample"), "4");
    EXPECT_EQ(Stored("AutoRotateView"), "0");
    EXPECT_EQ(Stored("FasterLowerQualityExpressorDrawing"), "1");
    EXPECT_EQ(Stored("VerticalSync"), "0");
    EXPECT_EQ(Stored("AutomaticVersionCheck"), "0");
    EXPECT_EQ(Stored("AskedOptimizeVideoSettings"), "1");
    // With automatic checks turned off, no check is due even though none was ever recorded.
    EXPECT_FALSE(preferences->IsVersionCheckDue());
    preferences->RemoveListener(&listener);
}

TEST_F(UserPreferencesTest, AListenerMayRemoveAnotherWhileNotified)
{
    UserPreferences* preferences = UserPreferences::Instance();
    RecordingListener first;
    RecordingListener second;
    // first removes second from inside its own notification, so second must not be called for this
    // change.
    first.onChange = [&] { preferences->RemoveListener(&second); };
    preferences->AddListener(&first);
    preferences->AddListener(&second);
    preferences->SetVerticalSync(false);
    EXPECT_EQ(first.changes.size(), 1u);
    EXPECT_TRUE(second.changes.empty());
    preferences->RemoveListener(&first);
}

TEST_F(UserPreferencesTest, VersionCheckIsDueAfter169WholeHours)
{
    std::time_t now = std::time(nullptr);
    // 168 hours 59 minutes ago is not yet due, but 169 hours and 5 seconds ago is. A future time
    // is not due, while an empty text, a non-English month name and free text all count as due.
    const std::pair<std::string, bool> cases[] = {
        {FormatVersionCheckTime(now - (168 * 3600 + 59 * 60)), false},
        {FormatVersionCheckTime(now - 169 * 3600 - 5), true},
        {FormatVersionCheckTime(now + 3600), false},
        {"", true},
        {"12:00:00 Dez 03, 2026", true},
        {"yesterday", true},
    };
    UserPreferences* preferences = UserPreferences::Instance();
    for (const auto& [stored, due] : cases) {
        Store("LastVersionCheck", stored);
        EXPECT_EQ(preferences->IsVersionCheckDue(), due) << stored;
    }
    // Saving records the current time in the fixed form, so no check is due right afterwards.
    preferences->SaveLastVersionCheck();
    EXPECT_FALSE(preferences->IsVersionCheckDue());
    EXPECT_THAT(*Stored("LastVersionCheck"),
                testing::MatchesRegex(R"([0-9]{2}:[0-9]{2}:[0-9]{2} [A-Z][a-z]{2} [0-9]{2}, [0-9]{4})"));
}

TEST_F(UserPreferencesTest, VersionCheckTimeHasAFixedEnglishForm)
{
    // mktime reads the fields as local time, with tm_isdst -1 letting it decide on daylight
    // saving; formatting and parsing are then checked against that same time_t.
    std::tm date{};
    date.tm_year = 2026 - 1900;
    date.tm_mon = 11;
    date.tm_mday = 3;
    date.tm_hour = 14;
    date.tm_min = 5;
    date.tm_sec = 9;
    date.tm_isdst = -1;
    std::time_t time = std::mktime(&date);
    EXPECT_EQ(FormatVersionCheckTime(time), "14:05:09 Dec 03, 2026");
    // Parsing the formatted text gives back the exact time_t, so whole seconds survive the round
    // trip.
    EXPECT_EQ(ParseVersionCheckTime("14:05:09 Dec 03, 2026"), time);
}

TEST_F(UserPreferencesTest, DisplayAndLayoutSettingsRoundTrip)
{
    UserPreferences* preferences = UserPreferences::Instance();
    // The seven values follow the order of the LoadDisplaySettings parameters; the first vector
    // holds the defaults.
    int values[7];
    preferences->LoadDisplaySettings(&values[0], &values[1], &values[2], &values[3], &values[4], &values[5], &values[6]);
    EXPECT_EQ(std::vector<int>(values, values + 7), (std::vector<int>{0, 2, 50, 15, 0, 2, 1}));
    preferences->SaveDisplaySettings(1, 0, 70, 30, 1, 3, 0);
    // Each value is saved under its own key, and this line checks one of them.
    EXPECT_EQ(Stored("GeneTresholdControlsVisible"), "0");
    preferences->LoadDisplaySettings(&values[0], &values[1], &values[2], &values[3], &values[4], &values[5], &values[6]);
    EXPECT_EQ(std::vector<int>(values, values + 7), (std::vector<int>{1, 0, 70, 30, 1, 3, 0}));

    int mode = 0;
    bool expanded = true;
    bool imageControls = true;
    // With nothing stored, the mode reads 1 and both flags read false.
    preferences->LoadLayoutSettings(&mode, &expanded, &imageControls);
    EXPECT_EQ(mode, 1);
    EXPECT_FALSE(expanded);
    EXPECT_FALSE(imageControls);
    // A stored OntologyAlphabetical flag changes the derived mode from 1 to 0, while a saved mode
    // of 2 comes back as 2.
    Store("OntologyAlphabetical", 1);
    preferences->LoadLayoutSettings(&mode, &expanded, &imageControls);
    EXPECT_EQ(mode, 0);
    preferences->SaveLayoutSettings(2, true, true);
    preferences->LoadLayoutSettings(&mode, &expanded, &imageControls);
    EXPECT_EQ(mode, 2);
    EXPECT_TRUE(expanded);
    EXPECT_TRUE(imageControls);
}

}
