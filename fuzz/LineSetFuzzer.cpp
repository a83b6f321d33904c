/*
 * Loads the input as a line-set file, then transforms whatever loaded, so parsed values reach the
 * transform too.
 */
#include "FuzzSupport.h"

#include "gl/GLLines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GLLines lines(nullptr);
    RunRejectingBadInput([&] {
        lines.Load(WriteInputFile(data, size));
        lines.Transform({2, 2, 2}, {1, 1, 1});
    });
    return 0;
}
