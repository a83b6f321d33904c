#pragma once

#include <istream>
#include <string>

// Reads the next line of a text file: the line ends at a line feed, and a
// carriage return just before it belongs to the line end, so files written
// with CR LF line ends read the same. False at the end.
bool ReadTextLine(std::istream& stream, std::string& line);
