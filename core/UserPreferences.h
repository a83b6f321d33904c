/*
 * Declares the process-wide preferences object. Instance creates it on first use and loads it from
 * the settings store; getters read the cached fields; and setters write each change back at once
 * and, for the four values in PreferenceId, tell registered listeners. Facts a view reports about
 * the display, namely vertical-sync support and maximum multisample, live only in memory.
 * Per-window display and layout values are not cached but pass straight between callers' variables
 * and the store.
 */
#pragma once

#include "core/UserPreferencesListener.h"

#include <string>
#include <vector>

// The user's settings and the program's identity on the network, read from
// the "Settings" section of the application's settings when first used and
// written back value by value as they change.
class UserPreferences
{
public:
    // Creates and loads the object on the first call; later calls return the same pointer.
    static UserPreferences* Instance();
    // Frees the object, so pointers earlier returned by Instance are no longer valid.
    static void DestroyInstance();

    void AddListener(UserPreferencesListener* listener);
    void RemoveListener(UserPreferencesListener* listener);
    // Calls PreferenceChanged with the given id on each registered listener, in registration
    // order.
    void NotifyListeners(int preferenceId);
    // Rereads the store into the cached fields; only Instance sets the atlas list address.
    void Load();

    bool GetAutoRotateView() const { return autoRotateView; }
    bool GetFasterLowerQualityExpressorDrawing() const { return fasterLowerQualityExpressorDrawing; }
    bool IsVerticalSyncSupported() const { return verticalSyncSupported; }
    bool GetVerticalSync() const { return verticalSync; }
    bool GetVolumeRenderingActive() const { return volumeRenderingActive; }
    bool GetAskedOptimizeVideoSettings() const { return askedOptimizeVideoSettings; }
    bool GetAutomaticVersionCheck() const { return automaticVersionCheck; }
    bool GetPerspectiveProjection() const { return perspectiveProjection; }
    const std::string& GetServerUrl() const { return serverUrl; }
    const std::string& GetAppcastUrl() const { return appcastUrl; }
    const std::string& GetAtlasListUrl() const { return atlasListUrl; }
    const std::string& GetUserAgent() const { return userAgent; }
    int GetMultisample() const { return multisample; }
    int GetMaxMultisample() const { return maxMultisample; }
    int GetVolumeRenderingTextureSize() const { return volumeRenderingTextureSize; }
    float GetBookmarkAnimationSpeed() const { return bookmarkAnimationSpeed; }
    int GetLastVersionRun() const { return lastVersionRun; }
    const std::string& GetVersion() const { return version; }
    int GetBuildNumber() const { return buildNumber; }

    // Reported by the OpenGL view once it has examined the display; never stored.
    void SetVerticalSyncSupported(bool supported) { verticalSyncSupported = supported; }
    // Kept in memory only, like vertical-sync support.
    void SetMaxMultisample(int samples) { maxMultisample = samples; }

    // These four setters tell listeners when the value actually changes.
    void SetAutoRotateView(bool value);
    void SetFasterLowerQualityExpressorDrawing(bool value);
    void SetVerticalSync(bool value);
    void SetMultisample(int samples);
    // These three store and write the value but notify no one.
    void SetAutomaticVersionCheck(bool value);
    void SetAskedOptimizeVideoSettings(bool value);
    void SetBookmarkAnimationSpeed(float seconds);

    // True when automatic checks are on and either no readable time is saved or at least 169 whole
    // hours have passed since it.
    bool IsVersionCheckDue() const;
    void SaveLastVersionCheck();
    void SaveLastVersionRun();

    // Values that each window's model and view keep; read and written here.
    void LoadDisplaySettings(int* compassLocation, int* toolMode, int* imageAlpha, int* annotationAlpha,
                             int* meshDisplayStyle, int* geneColorMode, int* geneThresholdControlsVisible) const;
    void SaveDisplaySettings(int compassLocation, int toolMode, int imageAlpha, int annotationAlpha,
                             int meshDisplayStyle, int geneColorMode, int geneThresholdControlsVisible);
    void LoadLayoutSettings(int* ontologyViewMode, bool* expandedDisplayMode, bool* imageControlsVisible) const;
    void SaveLayoutSettings(int ontologyViewMode, bool expandedDisplayMode, bool imageControlsVisible);

private:
    UserPreferences() = default;

    // The listeners are not owned and are never deleted here.
    std::vector<UserPreferencesListener*> listeners;
    bool autoRotateView = true;
    bool fasterLowerQualityExpressorDrawing = false;
    bool verticalSyncSupported = false;
    bool verticalSync = true;
    bool volumeRenderingActive = false;
    bool askedOptimizeVideoSettings = false;
    bool automaticVersionCheck = true;
    bool perspectiveProjection = false;
    std::string serverUrl;
    std::string appcastUrl;
    std::string atlasListUrl;
    // Kept when the running kernel version cannot be read.
    std::string userAgent = "Corvane";
    int multisample = 0;
    int maxMultisample = 0;
    int volumeRenderingTextureSize = 0;
    float bookmarkAnimationSpeed = 2.0f;
    int lastVersionRun = 0;
    // Replaced by the program's own version on each Load.
    std::string version = "1.0";
    int buildNumber = 1;
};
