/*
 * Reads the kernel release through uname and parses dotted version text into a major and a minor
 * number.
 */
#include "core/SystemVersion.h"

#include "core/NumberConversions.h"

#include <sys/utsname.h>

#include <cstdio>

std::optional<SystemVersion> RunningSystemVersion()
{
    utsname names{};
    SystemVersion version;
    if (uname(&names) != 0 || std::sscanf(names.release, "%d.%d", &version.major, &version.minor) != 2)
        return std::nullopt;
    return version;
}

SystemVersion ParseSystemVersion(const std::string& text)
{
    SystemVersion version;
    std::size_t dot = text.find('.');
    version.major = StringToInt(text.substr(0, dot).c_str());
    if (dot != std::string::npos)
        version.minor = StringToInt(text.substr(dot + 1, text.find('.', dot + 1) - dot - 1).c_str());
    return version;
}
