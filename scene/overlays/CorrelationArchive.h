#pragma once

#include <cstdint>

// Extracts the correlation volume of a zip archive received from the
// correlation service: the first entry, in directory order, whose name holds
// ".raw", which must hold exactly `byteCount` bytes. Throws std::runtime_error
// for a missing or wrong-sized entry and for the zip reader's own faults; `out`
// may then be partly written.
void ReadCorrelationArchive(const unsigned char* data, int length, unsigned char* out, std::uint64_t byteCount);
