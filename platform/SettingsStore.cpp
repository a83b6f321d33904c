#include "platform/SettingsStore.h"

#include "platform/DiskSync.h"
#include "platform/SystemFolders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <charconv>
#include <memory>

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

namespace {

constexpr const char* kFileName = "settings.ini";

wxString Key(const std::string& section, const std::string& entry)
{
    return "/" + wxString::FromUTF8(section) + "/" + wxString::FromUTF8(entry);
}

// Holds an advisory lock on a file beside the settings for as long as it
// lives, so that a read-modify-write of another process cannot interleave.
class FileLock
{
public:
    explicit FileLock(const std::filesystem::path& path)
        : descriptor(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (descriptor >= 0 && ::flock(descriptor, LOCK_EX) != 0) {
            ::close(descriptor);
            descriptor = -1;
        }
    }
    ~FileLock()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool IsHeld() const { return descriptor >= 0; }

private:
    int descriptor;
};

std::unique_ptr<wxFileConfig> LoadConfig(const std::filesystem::path& file)
{
    wxLogNull quiet;
    std::unique_ptr<wxFileConfig> config;
    std::error_code error;
    if (!file.empty() && std::filesystem::is_regular_file(file, error)) {
        wxFileInputStream input(file.string());
        if (input.IsOk())
            config = std::make_unique<wxFileConfig>(input, wxConvUTF8);
    }
    if (!config) {
        wxMemoryInputStream empty("", 0);
        config = std::make_unique<wxFileConfig>(empty, wxConvUTF8);
    }
    // Values are stored verbatim; a "$HOME" in a server address stays text.
    config->SetExpandEnvVars(false);
    return config;
}

// Writes the whole configuration into a temporary file, forces it to the
// disk and renames it over the settings file.
bool SaveConfig(wxFileConfig& config, const std::filesystem::path& file)
{
    std::filesystem::path temporary = file;
    temporary += ".new";
    {
        wxFileOutputStream output(temporary.string());
        if (!output.IsOk() || !config.Save(output, wxConvUTF8) || !output.Close())
            return false;
    }
    if (!SyncFileToDisk(temporary) || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolderToDisk(file.parent_path());
    return true;
}

}

void SettingsStore::SetRegistryKey(const std::string& company, const std::string& application)
{
    SettingsStore& store = Instance();
    std::lock_guard lock(store.mutex);
    store.company = company;
    store.application = application;
}

void SettingsStore::ResetRegistryKey()
{
    SetRegistryKey(kDefaultCompany, kDefaultApplication);
}

SettingsStore& SettingsStore::Instance()
{
    static SettingsStore store;
    return store;
}

std::filesystem::path SettingsStore::GetFilePath() const
{
    std::optional<std::filesystem::path> roaming = RoamingApplicationDataFolder();
    if (!roaming)
        return {};
    return *roaming / company / application / kFileName;
}

std::optional<std::string> SettingsStore::FindProfileString(const std::string& section, const std::string& entry) const
{
    std::lock_guard lock(mutex);
    std::unique_ptr<wxFileConfig> config = LoadConfig(GetFilePath());
    wxString value;
    if (!config->Read(Key(section, entry), &value))
        return std::nullopt;
    return std::string(value.utf8_str());
}

std::string SettingsStore::GetProfileString(const std::string& section, const std::string& entry,
                                            const std::string& defaultValue) const
{
    return FindProfileString(section, entry).value_or(defaultValue);
}

int SettingsStore::GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) const
{
    std::optional<std::string> text = FindProfileString(section, entry);
    if (!text)
        return defaultValue;
    int value = 0;
    const char* end = text->data() + text->size();
    auto [stop, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || stop != end)
        return defaultValue;
    return value;
}

bool SettingsStore::WriteProfileInt(const std::string& section, const std::string& entry, int value)
{
    return Write(section, entry, std::to_string(value));
}

bool SettingsStore::WriteProfileString(const std::string& section, const std::string& entry, const std::string& value)
{
    return Write(section, entry, value);
}

bool SettingsStore::Write(const std::string& section, const std::string& entry, const std::string& value)
{
    std::lock_guard lock(mutex);
    std::filesystem::path file = GetFilePath();
    if (file.empty())
        return false;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        return false;

    std::filesystem::path lockFile = file;
    lockFile += ".lock";
    FileLock fileLock(lockFile);
    if (!fileLock.IsHeld())
        return false;

    std::unique_ptr<wxFileConfig> config = LoadConfig(file);
    if (!config->Write(Key(section, entry), wxString::FromUTF8(value)))
        return false;
    return SaveConfig(*config, file);
}
