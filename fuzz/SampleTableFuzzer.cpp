/*
 * Writes the input to the shared input file and reads it as a sample table into a list of points.
 */
#include "FuzzSupport.h"

#include "atlas/SampleTable.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* path = WriteInputFile(data, size);
    std::vector<SamplePoint> points;
    RunRejectingBadInput([&] { ReadSampleTable(path, &points); });
    return 0;
}
