#pragma once

#include "core/UserPreferences.h"
#include "platform/SettingsStore.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

// The VolumeRenderingActive setting for the life of the object, in settings
// of the test's own, which the preferences read anew on each change.
class ScopedVolumeRendering
{
public:
    explicit ScopedVolumeRendering(bool on)
    {
        environment.Set("XDG_CONFIG_HOME", (folder.Path() / "config").string());
        Set(on);
    }
    ~ScopedVolumeRendering() { UserPreferences::DestroyInstance(); }
    ScopedVolumeRendering(const ScopedVolumeRendering&) = delete;
    ScopedVolumeRendering& operator=(const ScopedVolumeRendering&) = delete;

    void Set(bool on)
    {
        SettingsStore::Instance().WriteProfileInt("Settings", "VolumeRenderingActive", on ? 1 : 0);
        UserPreferences::DestroyInstance();
    }

private:
    TemporaryFolder folder;
    ScopedEnvironment environment;
};
