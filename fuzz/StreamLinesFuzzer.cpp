/*
 * Reads projection stream lines from the input held in memory; an accepted read must keep no empty
 * line, or the run traps.
 */
#include "FuzzSupport.h"

#include "core/MemoryStreamRef.h"
#include "data/ProjectionStreamLines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryStreamRef stream(data, static_cast<std::int64_t>(size));
    ProjectionStreamLines lines;
    RunRejectingBadInput([&] {
        lines.Read(stream);
        // Drawing starts every line at its first point.
        for (const StreamLine& line : lines.GetLines()) {
            if (line.empty())
                __builtin_trap();
        }
    });
    return 0;
}
