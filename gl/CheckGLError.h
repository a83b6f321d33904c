#pragma once

#include <GL/glew.h>

#include <functional>
#include <string>

// Reads GL error flags until none is left and turns each into one line
// "OpenGL error <code>: <name> in <where>\n". Empty when there was none.
std::string CollectGLErrors(const char* where, const std::function<GLenum()>& readError);

// Clears the current context's error flags after the step `where`; with
// throwOnError, any error found throws std::runtime_error with their lines.
void CheckGLError(const char* where, bool throwOnError);
