#pragma once

#include <stdexcept>
#include <string>

// The sentences of the mesh and line readers; the path follows unchanged.
[[noreturn]] inline void ThrowMeshReadError(const std::string& path)
{
    throw std::runtime_error("Error while reading mesh file: " + path);
}

[[noreturn]] inline void ThrowMeshOpenError(const std::string& path)
{
    throw std::runtime_error("Mesh file could not be opened: " + path);
}
