#include "platform/SettingsStore.h"

#include "platform/FileReplacement.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemFolders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <memory>

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>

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

// The file is UTF-8, but a byte that is not (a damaged file, or one another
// program wrote) is kept as it stands: it neither hides the other values nor
// is lost when the file is written again.
const wxMBConv& FileText()
{
    static const wxMBConvUTF8 conversion(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
    return conversion;
}

wxString FromFileText(const std::string& text)
{
    return wxString(text.data(), FileText(), text.size());
}

std::string ToFileText(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.mb_str(FileText());
    return std::string(bytes.data(), bytes.length());
}

// The file's bytes: empty when there is no file, nothing when there is one
// that cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file)
{
    if (file.empty())
        return std::string();
    int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::string();
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            const int readError = errno;
            ::close(descriptor);
            errno = readError;
            return count == 0 ? std::optional<std::string>(std::move(bytes)) : std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

// The configuration the file holds; nothing when the file cannot be read.
std::unique_ptr<wxFileConfig> LoadConfig(const std::filesystem::path& file)
{
    std::optional<std::string> bytes = ReadFileBytes(file);
    if (!bytes)
        return nullptr;
    wxLogNull quiet;
    wxMemoryInputStream input(bytes->data(), bytes->size());
    auto config = std::make_unique<wxFileConfig>(input, FileText());
    // Values are stored verbatim; a "$HOME" in a server address stays text.
    config->SetExpandEnvVars(false);
    return config;
}

bool SaveConfig(wxFileConfig& config, const std::filesystem::path& file, std::error_code& error)
{
    wxLogNull quiet;
    wxMemoryOutputStream output;
    if (!config.Save(output, FileText())) {
        error = std::make_error_code(std::errc::not_enough_memory);
        return false;
    }
    std::string bytes(output.GetLength(), '\0');
    output.CopyTo(bytes.data(), bytes.size());
    return ReplaceFileContents(file, bytes, error);
}

}

void SettingsStore::SetRegistryKey(const std::string& company, const std::string& application)
{
    SettingsStore& store = Instance();
    std::lock_guard lock(store.mutex);
    store.company = company;
    store.application = application;
    store.failureReported = false;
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
    if (!config || !config->Read(Key(section, entry), &value))
        return std::nullopt;
    return ToFileText(value);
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
    std::error_code error;
    std::filesystem::path file;
    {
        std::lock_guard lock(mutex);
        file = GetFilePath();
        if (WriteLocked(file, section, entry, value, error))
            return true;
        if (failureReported)
            return false;
        failureReported = true;
    }
    // Outside the lock: the box's own event loop may write settings too.
    GetMessageBoxes().ShowError(WriteFailureMessage(file, error));
    return false;
}

bool SettingsStore::WriteLocked(const std::filesystem::path& file, const std::string& section,
                                const std::string& entry, const std::string& value, std::error_code& error)
{
    if (file.empty()) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        return false;

    std::filesystem::path lockFile = file;
    lockFile += ".lock";
    FileLock fileLock(lockFile);
    if (!fileLock.IsHeld()) {
        error.assign(errno, std::generic_category());
        return false;
    }

    // Read again under the lock, so that what another instance wrote
    // meanwhile stays; a file that cannot be read is not replaced.
    std::unique_ptr<wxFileConfig> config = LoadConfig(file);
    if (!config) {
        error.assign(errno, std::generic_category());
        return false;
    }
    config->Write(Key(section, entry), FromFileText(value));
    return SaveConfig(*config, file, error);
}

std::string SettingsStore::WriteFailureMessage(const std::filesystem::path& file, const std::error_code& error)
{
    return "Your settings could not be saved to \"" + file.string() + "\" (" + error.message()
           + "). Settings changed from now on will be lost when Corvane closes.";
}
