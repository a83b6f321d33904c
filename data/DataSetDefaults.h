#pragma once

#include <string>
#include <utility>

// The project code that marks projection (connectivity) data sets and names
// the URL set of the projection searches.
inline const std::string kProjectionProject = "0378";

// The display range a data set starts with: 8-bit intensities.
inline const std::pair<float, float> kDefaultDataSetRange{0.0f, 255.0f};
