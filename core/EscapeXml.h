#pragma once

#include <string>

// The text with the five XML special characters replaced by their entities,
// for attribute values and element text that the program writes. `out` may
// be the text itself.
void EscapeXml(const std::string& text, std::string* out);
