#pragma once

#include <string>
#include <utility>

// The project code that marks projection (connectivity) data sets and names
// the URL set of the projection searches.
inline const std::string kProjectionProject = "0378";

// The project and space of adult-style metadata and of the older single-file
// layout.
inline const std::string kAdultProject = "0310";
inline const std::string kAdultSpace = "P56";

// The display range a data set starts with: 8-bit intensities.
inline const std::pair<float, float> kDefaultDataSetRange{0.0f, 255.0f};

// The display range a microarray data set starts with: log2 expression
// levels.
inline const std::pair<float, float> kMicroarrayDataSetRange{0.0f, 16.0f};
