#pragma once

#include <string>

// What a MetaImage header says of a volume: only these four keys are read.
struct MetaImageHeader
{
    unsigned dimensions[3] = {0, 0, 0};
    float spacing[3] = {0.0f, 0.0f, 0.0f};
    // 1, 2 or 4: the element type is matched by its size only.
    unsigned elementSize = 0;
    std::string dataFile;
};

// Parses "Key = value ..." lines; a line counts only when its second word
// is exactly "=", and keys are case-sensitive. Throws std::runtime_error
// "Invalid image dimension", "Invalid pixel spacing", "Unsupported pixel
// type" or "Pixel type not found in mhd header file". A value that is not a
// number counts as 0; a key that is missing leaves its value 0.
MetaImageHeader ParseMetaImageHeader(const char* text);
