#pragma once

#include <string>

// The sentences the user sees when a data-set file cannot be loaded.
inline constexpr const char* kUnsupportedDataFormat = "Unsupported data format.";
inline constexpr const char* kFormatNotRecognized = "Expression file format not recognized.";
inline constexpr const char* kAtlasNotAvailable = "Atlas not available for this data set";
inline constexpr const char* kNotDataSetFile = "The file is not a data-set file.";
inline constexpr const char* kInvalidDensityVolume = "Invalid density volume data.";
inline constexpr const char* kInvalidIntensityVolume = "Invalid intensity volume data.";
inline constexpr const char* kInjectionMaskNotFound = "Injection mask not found in data file";
inline constexpr const char* kInvalidInjectionMask = "Invalid injection mask volume data.";
inline constexpr const char* kDensityHeaderNotFound = "Density header not found in data file";
inline constexpr const char* kInconsistentFileSize = "File size is inconsistent with atlas space dimensions.";

// The atlas sentence for a data set whose space no installed atlas has,
// naming the space and the data set's atlas, so the user knows what to
// install. A data set names its atlas by its project and, where its
// metadata gives one, by an atlas id (0 for none); the atlas is named as the
// last server atlas list named it, else by the maker's product name, else by
// the project.
std::string AtlasNotAvailableFor(const std::string& project, const std::string& spaceName, int atlasId);
