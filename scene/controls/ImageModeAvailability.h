#pragma once

#include <array>

class BrainExpressionModel;

// Which kinds of section image (atlas image modes 0 coronal, 1 sagittal,
// 2 the data set's own section) the window can show. The data set's own
// section is shown in the plane of an atlas series, so it needs one.
std::array<bool, 3> AvailableImageModes(bool coronalImages, bool sagittalImages, bool probedSectionImage);

// The same for the model as it stands: the probed point's space and section
// when something is probed, else the seed's space; nothing without either.
std::array<bool, 3> AvailableImageModes(const BrainExpressionModel& model);
