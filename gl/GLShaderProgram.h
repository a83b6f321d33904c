#pragma once

#include "gl/GLNames.h"

#include <GL/glew.h>

#include <string>
#include <vector>

// One GLSL program object and the shaders compiled for it. Create, add one
// or more shaders, link, then use and unuse around each drawing pass. Every
// failure throws std::runtime_error with the sentence the user sees. Needs a
// context of the group current for everything but construction.
class GLShaderProgram
{
public:
    GLShaderProgram() = default;
    virtual ~GLShaderProgram();
    GLShaderProgram(const GLShaderProgram&) = delete;
    GLShaderProgram& operator=(const GLShaderProgram&) = delete;

    // Compiles the whole text of the file; "File could not be opened." when
    // it cannot be read.
    virtual void AddShaderFromFile(GLenum type, const std::string& path);
    // A shader that does not compile is deleted and not added; the error
    // carries the compiler's log.
    virtual void AddShaderFromSource(GLenum type, const char* source);
    // Attaches the shaders that are not attached yet and links. A program
    // that fails to link keeps its shaders and can be linked again after more
    // were added.
    virtual void Link();
    virtual void Use();
    virtual void Unuse();
    // 0 before the first link.
    virtual GLuint GetProgramId();

    std::size_t GetShaderCount() const { return shaders.size(); }

private:
    struct Shader
    {
        GLName name{GLNameKind::Shader};
        bool attached = false;
    };

    std::vector<Shader> shaders;
    GLName program{GLNameKind::Program};
};
