/*
 * Keeps the recent files in a wxFileHistory and mirrors them in ten settings entries. Load
 * replaces the history with the stored entries, and Add writes all ten entries back straight away,
 * so the settings follow every change.
 */
#include "app/docview/RecentFileList.h"

#include "platform/SettingsStore.h"

#include <wx/filehistory.h>

#include <string>

namespace {

constexpr const char* kSection = "Recent File List";

std::string EntryName(int index)
{
    // Index 0 is "File1" and index 9 is "File10".
    return "File" + std::to_string(index + 1);
}

}

RecentFileList::RecentFileList()
    : history(std::make_unique<wxFileHistory>(kMaxFiles))
{
}

RecentFileList::~RecentFileList() = default;

void RecentFileList::Load()
{
    // Emptied first so that Load replaces the list rather than adding to it.
    while (history->GetCount() > 0)
        history->RemoveFileFromHistory(0);
    const SettingsStore& settings = SettingsStore::Instance();
    // Oldest first, as each added file goes to the front.
    for (int index = kMaxFiles - 1; index >= 0; --index) {
        std::string file = settings.GetProfileString(kSection, EntryName(index));
        // Empty entries are skipped, so gaps in the settings leave no blank items.
        if (!file.empty())
            history->AddFileToHistory(wxString::FromUTF8(file));
    }
}

void RecentFileList::Add(const std::filesystem::path& path)
{
    history->AddFileToHistory(wxString::FromUTF8(path.string()));
    Save();
}

std::vector<std::filesystem::path> RecentFileList::GetFiles() const
{
    std::vector<std::filesystem::path> files;
    for (size_t index = 0; index < history->GetCount(); ++index)
        files.emplace_back(history->GetHistoryFile(index).utf8_string());
    return files;
}

void RecentFileList::Save() const
{
    SettingsStore& settings = SettingsStore::Instance();
    // All ten entries are written, empty for unused slots, so an entry from a longer earlier list
    // cannot come back on Load.
    for (int index = 0; index < kMaxFiles; ++index) {
        std::string file;
        if (static_cast<size_t>(index) < history->GetCount())
            file = history->GetHistoryFile(index).utf8_string();
        settings.WriteProfileString(kSection, EntryName(index), file);
    }
}
