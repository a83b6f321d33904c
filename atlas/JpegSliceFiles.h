#pragma once

class TaskProgress;

// Volumes as JPEG slices: a folder of grey images "000.jpg", "001.jpg", ...
// one per Z plane, and a slice-stack file of one grey image per X plane
// behind a table of their offsets.

// Decodes the slices of a folder into the planes of an 8-bit volume, one
// plane a pass with progress. False when cancelled, the planes read so far
// kept. A missing slice throws std::runtime_error "Error reading atlas slices
// at " + folder; decoding errors pass on.
bool ReadJpegSliceFolder(const char* folder, unsigned char* voxels, const unsigned dims[3], TaskProgress* progress);

// Writes the slice-stack file: dimX little-endian signed 32-bit offsets,
// then image x (dimY wide, dimZ high, pixel (c, r) = voxel (x, c, r)) for
// each X plane. False when the file cannot be created; on any other error
// the partial file is deleted and the error passes on.
bool WriteJpegSliceStackFile(const char* path, const unsigned char* voxels, const unsigned dims[3]);
