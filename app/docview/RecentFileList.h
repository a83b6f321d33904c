#pragma once

#include <filesystem>
#include <memory>
#include <vector>

class wxFileHistory;

// The ten files opened last, newest first, kept in the settings' section
// "Recent File List" as "File1" to "File10".
class RecentFileList
{
public:
    static constexpr int kMaxFiles = 10;

    RecentFileList();
    ~RecentFileList();
    RecentFileList(const RecentFileList&) = delete;
    RecentFileList& operator=(const RecentFileList&) = delete;

    // Replaces the list with the stored one.
    void Load();
    // Puts the file first (once) and stores the list at once.
    void Add(const std::filesystem::path& path);
    std::vector<std::filesystem::path> GetFiles() const;

private:
    void Save() const;

    std::unique_ptr<wxFileHistory> history;
};
