#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

// What every fuzz target shares. Each process gets a scratch folder of its
// own, made when the driver starts and removed when it ends normally; HOME
// and the XDG folders point into it, so no reader touches the user's
// settings or atlases.

// Writes the input into the process's one input file and returns its path:
// the same file for every input, for the readers that only take a path.
const char* WriteInputFile(const std::uint8_t* data, std::size_t size);

// Runs a reader over one input. The rejections that readers promise for bad
// bytes (std::runtime_error and std::invalid_argument, with the user's
// sentence) are an expected outcome; any other exception escapes and the
// driver reports it as a fault.
template <class Read> void RunRejectingBadInput(Read read)
{
    try {
        read();
    } catch (const std::runtime_error&) {
    } catch (const std::invalid_argument&) {
    }
}
