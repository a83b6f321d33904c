#include "gl/GLShaderProgram.h"

GLShaderProgram::~GLShaderProgram() = default;

void GLShaderProgram::AddShaderFromFile(GLenum, const std::string&) {}

void GLShaderProgram::AddShaderFromSource(GLenum, const char*) {}

void GLShaderProgram::Link() {}

void GLShaderProgram::Use() {}

void GLShaderProgram::Unuse() {}

GLuint GLShaderProgram::GetProgramId()
{
    return program.Get();
}
