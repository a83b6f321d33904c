#pragma once

#include <string>

// The text with the five XML special characters replaced by their entities,
// for attribute values and element text that the program writes. `out` may
// be the text itself.
void EscapeXml(const std::string& text, std::string* out);

// A UTF-8 text as an attribute value that an XML reader gives back as it
// was: the five special characters as entities; tab, line feed and carriage
// return as character references, which a reader does not turn into spaces;
// and every character an XML document cannot hold (the other C0 controls,
// U+FFFE, U+FFFF, bytes that are not UTF-8, encoded surrogates) as U+FFFD.
std::string EscapeXmlAttribute(const std::string& text);
