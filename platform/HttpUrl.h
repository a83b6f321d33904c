#pragma once

#include <optional>
#include <string>

// The host of an http or https URL; nothing when the text is not such a URL or
// names no host.
std::optional<std::string> HttpUrlHost(const std::string& url);
