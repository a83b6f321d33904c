#pragma once

#include <string>

struct AvailableAtlas;

// What the atlas installer dialog shows, apart from its windows.
namespace atlas_installer {

inline constexpr const char* kLookingForAtlases = "Looking for atlases";
inline constexpr const char* kNothingTicked = "Please choose at least 1 atlas to install.";
inline constexpr const char* kRestartQuestion = "Corvane needs to be restarted after installing atlases. Continue?";
inline constexpr const char* kCancelled = "Atlas installation cancelled";
inline constexpr const char* kFileSystemError = "A file system error occurred while trying to install an atlas";
inline constexpr const char* kRestartByHand = "Atlas installation complete. Please restart Corvane.";

// One row of the list: name, size in MB to four significant digits, date,
// and whether the atlas is installed already.
std::string AtlasRowText(const AvailableAtlas& atlas);

// The status line for a list that the caller handed over, one that arrived,
// and one that could not be had.
std::string UpdatesAvailableText(const std::string& server);
std::string SelectAtlasesText(const std::string& server);
std::string ListFailureText(const std::string& server, const std::string& message);

std::string DownloadingText(const std::string& atlasName);
std::string InstallingText(const std::string& atlasName);

// Why the installation stopped, told from what the worker reported.
std::string InstallFailureMessage(bool cancelled, const std::string& errorText);
// The status line after a failure, inviting another try.
std::string RetryText(const std::string& message);

}
