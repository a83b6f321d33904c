#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

// The application's settings: named sections of integer and text values,
// kept in "$XDG_CONFIG_HOME/<company>/<application>/settings.ini".
//
// Every read looks at the file as it is now and every write reaches the disk
// before it returns, replacing the file atomically, so two running instances
// never lose each other's values. A missing or unreadable value gives the
// caller's default; bytes of the file that are not UTF-8 are kept as they
// stand, and a file that cannot be read is never replaced.
class SettingsStore
{
public:
    // The company and application names that form the settings' key; the
    // program calls this once at start-up, before any value is read.
    static void SetRegistryKey(const std::string& company, const std::string& application);
    // Back to the program's own key, with no failure reported yet; for tests.
    static void ResetRegistryKey();
    static SettingsStore& Instance();

    int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) const;
    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& defaultValue = std::string()) const;
    std::optional<std::string> FindProfileString(const std::string& section, const std::string& entry) const;

    // False when the file could not be written; the value is then not stored
    // and the file stays as it was. The first failure of the process is told
    // to the user, in one message box.
    bool WriteProfileInt(const std::string& section, const std::string& entry, int value);
    bool WriteProfileString(const std::string& section, const std::string& entry, const std::string& value);

    // The settings file of the current key; empty when no folder can hold it.
    std::filesystem::path GetFilePath() const;

private:
    SettingsStore() = default;

    bool Write(const std::string& section, const std::string& entry, const std::string& value);
    bool WriteLocked(const std::filesystem::path& file, const std::string& section, const std::string& entry,
                     const std::string& value, std::error_code& error);
    static std::string WriteFailureMessage(const std::filesystem::path& file, const std::error_code& error);

    static constexpr const char* kDefaultCompany = "Orvex";
    static constexpr const char* kDefaultApplication = "Corvane 2";

    mutable std::mutex mutex;
    std::string company = kDefaultCompany;
    std::string application = kDefaultApplication;
    bool failureReported = false;
};
