/*
 * Reads a line with getline and drops a single trailing carriage return.
 */
#include "core/TextLines.h"

bool ReadTextLine(std::istream& stream, std::string& line)
{
    if (!std::getline(stream, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}
