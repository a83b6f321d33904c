#pragma once

#include <ctime>
#include <optional>
#include <string>

// The time of the last version check as the settings keep it: local time in
// the fixed English form "%H:%M:%S %b %d, %Y", whatever the user's locale.
std::string FormatVersionCheckTime(std::time_t time);
std::optional<std::time_t> ParseVersionCheckTime(const std::string& text);
