#pragma once

#include "atlas/SamplePoint.h"

#include <vector>

// Appends the rows of a comma-separated sample table as points. The header
// names the id, structure id and size columns; the last three fields of
// every row are the position in hundredths of the atlas's unit. A row
// without a usable position gives a point with index -1 in its place.
// Throws std::runtime_error "Error while opening file: %1%" for a file that
// cannot be opened, and std::invalid_argument with the text of an id or
// structure id that is not a number, keeping the rows read before it.
void ReadSampleTable(const char* path, std::vector<SamplePoint>* points);
