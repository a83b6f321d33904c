#pragma once

#include "core/LargeBuffer.h"

#include <cstddef>

// Inflates a whole gzip file held in memory: one member, whose optional
// header fields are skipped and whose trailer (CRC-32 and length) closes the
// file. `out` grows while the data inflates and never past the length the
// trailer announces, so a forged length costs no memory. Throws
// std::runtime_error "Error while decompressing gzip stream." for a damaged
// or cut file, or for data whose length or CRC-32 is not the trailer's.
void InflateGzipFile(const unsigned char* file, std::size_t size, LargeVector<unsigned char>& out);
