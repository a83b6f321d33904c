#pragma once

#include <compare>
#include <optional>
#include <string>

// A system's version as major and minor number, compared as a pair (6.12 is
// above 6.9).
struct SystemVersion
{
    int major = 0;
    int minor = 0;

    auto operator<=>(const SystemVersion&) const = default;
};

// The running kernel's "major.minor"; nothing when it cannot be read.
std::optional<SystemVersion> RunningSystemVersion();

// The numbers of a text split at "."; a part that is no number counts as 0,
// missing parts too.
SystemVersion ParseSystemVersion(const std::string& text);
