#pragma once

#include <string>

// Mesa's software rasterisers, by their GL_RENDERER names.
bool IsSoftwareRenderer(const std::string& glRenderer);

// Whether the current context draws through one of them; a context must be
// current.
bool IsCurrentRendererSoftware();
