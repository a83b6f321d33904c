#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>

class TaskProgress;

// Headerless volume files: the voxels in buffer order, each in its type's
// little-endian form.

// Whether the stream holds at least `bytes` bytes from its start, so that no
// buffer is sized from dimensions that the file cannot fill.
bool StreamHolds(std::istream& stream, std::uint64_t bytes);

// Reads `sliceCount` slices of `sliceBytes` bytes in passes of 8 slices,
// with progress between passes. False when cancelled; throws
// std::runtime_error "Could not read image file." when the file ends early.
bool ReadRawSlices(std::istream& stream, unsigned char* bytes, std::size_t sliceBytes, unsigned sliceCount,
                   TaskProgress* progress);

// Creates the file and writes the slices in passes of 2 slices. False when
// cancelled; a cancelled or failed write deletes the file. Throws
// std::runtime_error with the sentence the user sees.
bool WriteRawVolumeFile(const char* path, const unsigned char* bytes, std::size_t sliceBytes, unsigned sliceCount,
                        TaskProgress* progress);
