/*
 * Keeps one lazily created preferences object whose fields mirror integers and strings in the
 * settings store's "Settings" section. Instance builds it, lets Load read every cached value with
 * its default, then derives the atlas list address from the final server address. Each setter
 * compares, stores, writes its one key and, for four values, tells listeners through
 * NotifyListeners. Version-check bookkeeping and per-window display and layout values go straight
 * between callers and the store without being cached.
 */
#include "core/UserPreferences.h"

#include "core/ProgramVersion.h"
#include "core/SystemVersion.h"
#include "core/VersionCheckTime.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace {

// Created by Instance and freed by DestroyInstance, after which the next Instance call reads the
// store again.
UserPreferences* instance = nullptr;

constexpr const char* kSection = "Settings";
// The maker's service lives under a reserved domain until a real one is
// configured with the "Host" value, so no third party receives our traffic.
constexpr const char* kDefaultServerUrl = "http://www.corvane.example";
// IsVersionCheckDue compares whole elapsed hours against this.
constexpr int kVersionCheckIntervalHours = 169;

int ReadInt(const char* name, int defaultValue)
{
    return SettingsStore::Instance().GetProfileInt(kSection, name, defaultValue);
}

bool ReadSwitch(const char* name, bool defaultValue)
{
    // Any stored nonzero value counts as on, for example 2 or -1.
    return ReadInt(name, defaultValue ? 1 : 0) != 0;
}

int ReadNonNegative(const char* name, int defaultValue)
{
    // A stored negative value reads as 0, for example -5 gives 0.
    return std::max(ReadInt(name, defaultValue), 0);
}

void WriteInt(const char* name, int value)
{
    SettingsStore::Instance().WriteProfileInt(kSection, name, value);
}

std::string VersionText(const ProgramVersion& version)
{
    std::string text = std::to_string(version.major) + "." + std::to_string(version.minor);
    // A zero patch is dropped: 2.1.0 gives "2.1", while 2.1.3 gives "2.1.3".
    if (version.patch != 0)
        text += "." + std::to_string(version.patch);
    return text;
}

// "major.minor" of the running kernel, or nothing when it cannot be read.
std::string KernelVersion()
{
    std::optional<SystemVersion> running = RunningSystemVersion();
    if (!running)
        return std::string();
    return std::to_string(running->major) + "." + std::to_string(running->minor);
}

}

UserPreferences* UserPreferences::Instance()
{
    if (!instance) {
        instance = new UserPreferences;
        // Set before Load, so that a non-empty "Host" value read there replaces it.
        instance->serverUrl = kDefaultServerUrl;
        instance->Load();
        // Built after Load so that it follows a "Host" replacement.
        instance->atlasListUrl = instance->serverUrl + "/Corvane2/atlases.xml";
    }
    return instance;
}

void UserPreferences::DestroyInstance()
{
    delete instance;
    instance = nullptr;
}

void UserPreferences::AddListener(UserPreferencesListener* listener)
{
    // Null and already registered pointers are ignored, so each listener is called once per
    // change.
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void UserPreferences::RemoveListener(UserPreferencesListener* listener)
{
    // Removes every copy; an unregistered pointer changes nothing.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void UserPreferences::NotifyListeners(int preferenceId)
{
    // A listener may add or remove listeners while it is called: walk a copy
    // and skip those that have left in the meantime.
    std::vector<UserPreferencesListener*> current = listeners;
    // A listener added during this loop is not in the copy, so it hears only later changes.
    for (UserPreferencesListener* listener : current) {
        if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end())
            listener->PreferenceChanged(preferenceId);
    }
}

void UserPreferences::Load()
{
    std::string host = SettingsStore::Instance().GetProfileString(kSection, "Host");
    if (!host.empty())
        serverUrl = host;
    // Rebuilt on each Load from the server address as it now stands.
    appcastUrl = serverUrl + "/Corvane2/windows-appcast.xml";

    autoRotateView = ReadSwitch("AutoRotateView", true);
    fasterLowerQualityExpressorDrawing = ReadSwitch("FasterLowerQualityExpressorDrawing", false);
    verticalSync = ReadSwitch("VerticalSync", true);
    askedOptimizeVideoSettings = ReadSwitch("AskedOptimizeVideoSettings", false);
    automaticVersionCheck = ReadSwitch("AutomaticVersionCheck", true);
    // The current field is the default, so an absent key keeps the declared false, or whatever an
    // earlier Load read.
    perspectiveProjection = ReadSwitch("PerspectiveProjection", perspectiveProjection);
    lastVersionRun = ReadNonNegative("LastVersionRun", 0);
    volumeRenderingActive = ReadSwitch("VolumeRenderingActive", false);
    // The default is the current value, 0 on the first load; a negative stored size reads as 0.
    volumeRenderingTextureSize = ReadNonNegative("VolumeRenderingTextureSize", volumeRenderingTextureSize);
    // Read as an unsigned number, so a negative value means a very long time
    // and is clamped like one.
    std::uint32_t milliseconds = static_cast<std::uint32_t>(ReadInt("BookmarkAnimationSpeed", 2000));
    // Milliseconds become seconds, capped at 10: 2500 gives 2.5, and 15000 gives 10.
    bookmarkAnimationSpeed = std::min(static_cast<float>(milliseconds) / 1000.0f, 10.0f);
    multisample = ReadNonNegative("Multisample", 0);

    ProgramVersion programVersion = GetProgramVersion();
    version = VersionText(programVersion);
    // Version and build come from the program itself, not from the store.
    buildNumber = programVersion.build;

    std::string kernel = KernelVersion();
    // Example: "Corvane/2.1 (Linux 5.15) CV/42". When the kernel version is unknown, the agent
    // keeps its previous value.
    if (!kernel.empty())
        userAgent = "Corvane/" + version + " (Linux " + kernel + ") CV/" + std::to_string(buildNumber);
}

void UserPreferences::SetAutoRotateView(bool value)
{
    // An unchanged value returns here, so nothing is written and no listener is told.
    if (value == autoRotateView)
        return;
    autoRotateView = value;
    WriteInt("AutoRotateView", value ? 1 : 0);
    NotifyListeners(PrefAutoRotateView);
}

void UserPreferences::SetFasterLowerQualityExpressorDrawing(bool value)
{
    if (value == fasterLowerQualityExpressorDrawing)
        return;
    fasterLowerQualityExpressorDrawing = value;
    WriteInt("FasterLowerQualityExpressorDrawing", value ? 1 : 0);
    NotifyListeners(PrefFasterLowerQualityExpressorDrawing);
}

void UserPreferences::SetVerticalSync(bool value)
{
    if (value == verticalSync)
        return;
    verticalSync = value;
    WriteInt("VerticalSync", value ? 1 : 0);
    NotifyListeners(PrefVerticalSync);
}

void UserPreferences::SetMultisample(int samples)
{
    if (samples == multisample)
        return;
    multisample = samples;
    WriteInt("Multisample", samples);
    NotifyListeners(PrefMultisample);
}

void UserPreferences::SetAutomaticVersionCheck(bool value)
{
    // This setter and the two below write the value but notify no one; PreferenceId has no entry
    // for them.
    if (value == automaticVersionCheck)
        return;
    automaticVersionCheck = value;
    WriteInt("AutomaticVersionCheck", value ? 1 : 0);
}

void UserPreferences::SetAskedOptimizeVideoSettings(bool value)
{
    if (value == askedOptimizeVideoSettings)
        return;
    askedOptimizeVideoSettings = value;
    WriteInt("AskedOptimizeVideoSettings", value ? 1 : 0);
}

void UserPreferences::SetBookmarkAnimationSpeed(float seconds)
{
    if (seconds == bookmarkAnimationSpeed)
        return;
    bookmarkAnimationSpeed = seconds;
    // Stored as whole milliseconds, truncated: 2.5 gives 2500. A value above 10 is kept for now,
    // but the next Load reads it back as 10.
    WriteInt("BookmarkAnimationSpeed", static_cast<int>(seconds * 1000.0f));
}

bool UserPreferences::IsVersionCheckDue() const
{
    // With automatic checks off, a check is never due, whatever time is stored.
    if (!automaticVersionCheck)
        return false;
    std::string text = SettingsStore::Instance().GetProfileString(kSection, "LastVersionCheck");
    // A missing or unreadable time counts as due, so a check runs when no time has been saved.
    if (text.empty())
        return true;
    std::optional<std::time_t> then = ParseVersionCheckTime(text);
    if (!then)
        return true;
    // Hours are whole and truncated: 168.9 hours gives 168, which is not yet due. A stored time in
    // the future gives a negative count and is not due either.
    long long hours = static_cast<long long>(std::difftime(std::time(nullptr), *then)) / 3600;
    return hours >= kVersionCheckIntervalHours;
}

void UserPreferences::SaveLastVersionCheck()
{
    // Written in the format that ParseVersionCheckTime reads, so IsVersionCheckDue can read it
    // back.
    SettingsStore::Instance().WriteProfileString(kSection, "LastVersionCheck", FormatVersionCheckTime(std::time(nullptr)));
}

void UserPreferences::SaveLastVersionRun()
{
    // Records this build's number, which GetLastVersionRun returns after the next Load.
    WriteInt("LastVersionRun", buildNumber);
}

// Reads each key with its own default, for example ToolMode 2 and ImageAlpha 50. All seven
// pointers are written through, so each must be valid.
void UserPreferences::LoadDisplaySettings(int* compassLocation, int* toolMode, int* imageAlpha, int* annotationAlpha,
                                          int* meshDisplayStyle, int* geneColorMode,
                                          int* geneThresholdControlsVisible) const
{
    *compassLocation = ReadInt("CompassLocation", 0);
    *toolMode = ReadInt("ToolMode", 2);
    *imageAlpha = ReadInt("ImageAlpha", 50);
    *annotationAlpha = ReadInt("AnnotationAlpha", 15);
    *meshDisplayStyle = ReadInt("MeshDisplayStyle", 0);
    *geneColorMode = ReadInt("GeneColorMode", 2);
    *geneThresholdControlsVisible = ReadInt("GeneTresholdControlsVisible", 1);
}

void UserPreferences::SaveDisplaySettings(int compassLocation, int toolMode, int imageAlpha, int annotationAlpha,
                                          int meshDisplayStyle, int geneColorMode, int geneThresholdControlsVisible)
{
    // The key names must match those in LoadDisplaySettings letter for letter, including
    // "GeneTresholdControlsVisible", or saved values are not found.
    WriteInt("CompassLocation", compassLocation);
    WriteInt("ToolMode", toolMode);
    WriteInt("ImageAlpha", imageAlpha);
    WriteInt("AnnotationAlpha", annotationAlpha);
    WriteInt("MeshDisplayStyle", meshDisplayStyle);
    WriteInt("GeneColorMode", geneColorMode);
    WriteInt("GeneTresholdControlsVisible", geneThresholdControlsVisible);
}

void UserPreferences::LoadLayoutSettings(int* ontologyViewMode, bool* expandedDisplayMode,
                                         bool* imageControlsVisible) const
{
    *ontologyViewMode = ReadInt("OntologyViewMode", -1);
    // An absent key, or a stored -1, falls back to "OntologyAlphabetical": 0 or absent gives mode
    // 1, and any other value gives mode 0.
    if (*ontologyViewMode == -1)
        *ontologyViewMode = ReadInt("OntologyAlphabetical", 0) == 0 ? 1 : 0;
    *expandedDisplayMode = ReadSwitch("ExpandedDisplayMode", false);
    *imageControlsVisible = ReadSwitch("ImageControlsVisible", false);
}

void UserPreferences::SaveLayoutSettings(int ontologyViewMode, bool expandedDisplayMode, bool imageControlsVisible)
{
    // Booleans are written as 1 or 0, which ReadSwitch reads back.
    WriteInt("OntologyViewMode", ontologyViewMode);
    WriteInt("ExpandedDisplayMode", expandedDisplayMode ? 1 : 0);
    WriteInt("ImageControlsVisible", imageControlsVisible ? 1 : 0);
}
