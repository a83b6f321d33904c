/*
 * Writes and reads the last-check time in a fixed, locale-independent form. Parsing accepts only
 * the whole string, and converts it back to a time through mktime.
 */
#include "core/VersionCheckTime.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace {

constexpr const char* kFormat = "%H:%M:%S %b %d, %Y";

}

std::string FormatVersionCheckTime(std::time_t time)
{
    std::tm local{};
    localtime_r(&time, &local);
    std::ostringstream text;
    // The classic locale keeps month names English whatever the user's locale is.
    text.imbue(std::locale::classic());
    text << std::put_time(&local, kFormat);
    return text.str();
}

std::optional<std::time_t> ParseVersionCheckTime(const std::string& text)
{
    std::tm local{};
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    stream >> std::get_time(&local, kFormat);
    if (stream.fail())
        return std::nullopt;
    stream >> std::ws;
    // Anything other than whitespace after the time makes the text unreadable.
    if (!stream.eof())
        return std::nullopt;
    // Lets mktime decide whether daylight saving applied on that date.
    local.tm_isdst = -1;
    std::time_t time = std::mktime(&local);
    if (time == static_cast<std::time_t>(-1))
        return std::nullopt;
    return time;
}
