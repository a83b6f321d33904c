#pragma once

enum PreferenceId
{
    PrefAutoRotateView = 1,
    PrefMultisample = 2,
    PrefFasterLowerQualityExpressorDrawing = 3,
    PrefVerticalSync = 4,
};

// Told at once when a preference that a view reacts to changes.
class UserPreferencesListener
{
public:
    virtual ~UserPreferencesListener() = default;
    virtual void PreferenceChanged(int preferenceId) = 0;
};
