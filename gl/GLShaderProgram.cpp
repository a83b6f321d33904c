/*
 * Compiles shaders one at a time into owned GL names, attaches them to a program that is created
 * on the first Link, and switches that program in and out for drawing. Each shader carries an
 * attached flag, so Link can run again after more shaders were added and attaches only the new
 * ones. Compile and link failures throw std::runtime_error carrying the driver's info log. The
 * destructor detaches attached shaders, and only while a GL context is current.
 */
#include "gl/GLShaderProgram.h"

#include "core/FileHelpers.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

void RequireOpenGL2()
{
    if (!GLEW_VERSION_2_0)
        throw std::runtime_error("OpenGL 2.0 required.");
}

// Serves shaders and programs alike through the matching getter pair. The buffer takes the
// reported length, which counts the terminating null, and is then cut to the count the driver
// wrote, so the null stays out of the message: a length of 12 with 11 written gives 11 characters.
template <typename GetLength, typename GetLog>
std::string ReadInfoLog(GLuint object, GetLength getLength, GetLog getLog)
{
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    // With no log the message ends at the fixed sentence.
    if (length <= 0)
        return {};
    std::string log(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    getLog(object, length, &written, log.data());
    log.resize(static_cast<std::size_t>(std::max(written, 0)));
    return log;
}

}

GLShaderProgram::~GLShaderProgram()
{
    // Detaching first lets the driver free each shader at once instead of
    // when the program goes; the names themselves go with their owners.
    if (program && IsGLContextCurrent())
    {
        for (Shader& shader : shaders)
            if (shader.attached)
                glDetachShader(program.Get(), shader.name.Get());
    }
}

void GLShaderProgram::AddShaderFromFile(GLenum type, const std::string& path)
{
    std::fstream file;
    OpenFileStream(file, path.c_str(), std::ios::in | std::ios::binary);
    if (!file)
        throw std::runtime_error("File could not be opened.");
    // Binary mode and istreambuf_iterator read every byte of the file unchanged into one string.
    std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    AddShaderFromSource(type, source.c_str());
}

void GLShaderProgram::AddShaderFromSource(GLenum type, const char* source)
{
    RequireOpenGL2();
    // The shader's name is owned by this local, so when the compile check throws, the name goes
    // with it and nothing reaches the list.
    Shader shader;
    shader.name.Reset(glCreateShader(type));
    glShaderSource(shader.name.Get(), 1, &source, nullptr);
    glCompileShader(shader.name.Get());
    GLint status = GL_FALSE;
    glGetShaderiv(shader.name.Get(), GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE)
        throw std::runtime_error("Could not compile shader. " +
                                 ReadInfoLog(shader.name.Get(), glGetShaderiv, glGetShaderInfoLog));
    shaders.push_back(std::move(shader));
}

void GLShaderProgram::Link()
{
    if (shaders.empty())
        throw std::runtime_error("Error: shader program is not ready for linking.");
    // Later links reuse the program made by the first one.
    if (!program)
        program.Reset(glCreateProgram());
    // A shader attached twice leaves an error flag that a later check would
    // blame on some other step.
    for (Shader& shader : shaders)
    {
        if (!shader.attached)
        {
            glAttachShader(program.Get(), shader.name.Get());
            shader.attached = true;
        }
    }
    glLinkProgram(program.Get());
    GLint status = GL_FALSE;
    glGetProgramiv(program.Get(), GL_LINK_STATUS, &status);
    if (status != GL_TRUE)
        throw std::runtime_error("Could not link shader. " +
                                 ReadInfoLog(program.Get(), glGetProgramiv, glGetProgramInfoLog));
}

void GLShaderProgram::Use()
{
    // Refuses only before a shader was added or before the first Link made the program; the link
    // status is not checked here.
    if (!program || shaders.empty())
        throw std::runtime_error("Error: shader program is not ready for use.");
    glUseProgram(program.Get());
}

void GLShaderProgram::Unuse()
{
    glUseProgram(0);
}

GLuint GLShaderProgram::GetProgramId()
{
    return program.Get();
}
