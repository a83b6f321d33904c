/*
 * Turns pending GL error codes into readable lines, optionally thrown as one exception;
 * CollectGLErrors takes the error source as a function.
 */
#include "gl/CheckGLError.h"

#include <stdexcept>

namespace {

const char* ErrorName(GLenum error)
{
    switch (error)
    {
    case GL_INVALID_ENUM:
        return "invalid enum";
    case GL_INVALID_VALUE:
        return "invalid value";
    case GL_INVALID_OPERATION:
        return "invalid operation";
    case GL_STACK_OVERFLOW:
        return "stack overflow";
    case GL_STACK_UNDERFLOW:
        return "stack underflow";
    case GL_OUT_OF_MEMORY:
        return "out of memory";
    default:
        return "unknown";
    }
}

}

std::string CollectGLErrors(const char* where, const std::function<GLenum()>& readError)
{
    std::string text;
    // glGetError clears one flag per call, so reading until GL_NO_ERROR drains them all; one
    // GL_INVALID_ENUM in "draw" gives "OpenGL error 1280: invalid enum in draw".
    for (GLenum error = readError(); error != GL_NO_ERROR; error = readError())
        text += "OpenGL error " + std::to_string(error) + ": " + ErrorName(error) + " in " + where + "\n";
    return text;
}

void CheckGLError(const char* where, bool throwOnError)
{
    std::string text = CollectGLErrors(where, [] { return glGetError(); });
    if (throwOnError && !text.empty())
        throw std::runtime_error(text);
}
