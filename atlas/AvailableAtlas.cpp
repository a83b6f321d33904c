/*
 * Tells whether an atlas name can become one folder name.
 */
#include "atlas/AvailableAtlas.h"

bool IsUsableAtlasFolderName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}
