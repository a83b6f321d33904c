/*
 * Checks GLShaderProgram from compile to deletion. Shaders are compiled one at a time from source
 * or from file, Link needs at least one compiled shader, and Use binds the linked program.
 * Failures throw std::runtime_error with a fixed prefix followed by the GL log. A failed compile
 * adds no shader, while a failed link keeps the shaders already attached, so adding the missing
 * one and linking again reuses the same program. Destroying the object deletes the program and its
 * shaders.
 */
#include "gl/GLShaderProgram.h"

#include "support/TemporaryFolder.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Minimal GLSL 1.20 shaders: one passes positions through the fixed-function transform and the
// other writes solid white.
const char* const PassVertex = "#version 120\nvoid main() { gl_Position = ftransform(); }\n";
const char* const WhiteFragment = "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n";
// Calls a function that only another shader defines.
const char* const ShadeFragment = "#version 120\nvec4 Shade();\nvoid main() { gl_FragColor = Shade(); }\n";
// Defines the function ShadeFragment only declares, so a link that includes it succeeds.
const char* const ShadeDefinition = "#version 120\nvec4 Shade() { return vec4(0.5); }\n";

TEST(GLShaderProgram, RefusesUseAndLinkUntilAShaderCompiled)
{
    GLShaderProgram program;
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { program.Use(); }), "Error: shader program is not ready for use.");
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { program.Link(); }),
              "Error: shader program is not ready for linking.");
    // Program id 0 shows that the refused calls created no GL program.
    EXPECT_EQ(program.GetProgramId(), 0u) << "the precondition is checked before any GL call";

    // The missing expression after the '=' makes this source fail to compile.
    std::string error = ThrownText<std::runtime_error>(
        [&] { program.AddShaderFromSource(GL_FRAGMENT_SHADER, "#version 120\nvoid main() { gl_FragColor = }\n"); });
    EXPECT_EQ(error.rfind("Could not compile shader. ", 0), 0u) << error;
    EXPECT_GT(error.size(), std::string("Could not compile shader. ").size()) << "carries the compiler's log";
    // The shader that failed to compile is not counted, so the program still has nothing it could
    // link.
    EXPECT_EQ(program.GetShaderCount(), 0u);
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { program.Link(); }),
              "Error: shader program is not ready for linking.");
    // The failed compile must leave no GL error flag behind.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GLShaderProgram, AFailedLinkKeepsItsShadersAndLinksCleanlyOnceCompleted)
{
    GLShaderProgram program;
    program.AddShaderFromSource(GL_VERTEX_SHADER, PassVertex);
    program.AddShaderFromSource(GL_FRAGMENT_SHADER, ShadeFragment);
    // The link fails because Shade is declared but no attached shader defines it.
    std::string error = ThrownText<std::runtime_error>([&] { program.Link(); });
    EXPECT_EQ(error.rfind("Could not link shader. ", 0), 0u) << error;
    GLuint id = program.GetProgramId();
    EXPECT_NE(id, 0u);
    GLint attached = 0;
    glGetProgramiv(id, GL_ATTACHED_SHADERS, &attached);
    // Both shaders stay attached after the failed link.
    EXPECT_EQ(attached, 2);

    // Attaching the first two again would leave an error behind for the
    // next check to blame on its own step.
    program.AddShaderFromSource(GL_FRAGMENT_SHADER, ShadeDefinition);
    program.Link();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(program.GetProgramId(), id) << "later links reuse the program";
    glGetProgramiv(id, GL_ATTACHED_SHADERS, &attached);
    // Only the new shader was attached, making three, so the earlier two were not attached twice.
    EXPECT_EQ(attached, 3);

    program.Use();
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), id);
    program.Unuse();
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    // Unuse leaves no program current, so 0 is read back.
    EXPECT_EQ(current, 0);
}

TEST(GLShaderProgram, ReadsShadersFromFilesAndDeletesEverythingWithItself)
{
    TemporaryFolder folder;
    auto program = std::make_unique<GLShaderProgram>();
    // A file that cannot be opened throws this text.
    EXPECT_EQ(ThrownText<std::runtime_error>(
                  [&] { program->AddShaderFromFile(GL_VERTEX_SHADER, (folder / "missing.vs").string()); }),
              "File could not be opened.");
    // Windows line ends, as a shader edited there would have them.
    std::string crlf = "#version 120\r\nvoid main()\r\n{\r\n    gl_Position = ftransform();\r\n}\r\n";
    // The link below succeeds only if this CRLF source compiles.
    program->AddShaderFromFile(GL_VERTEX_SHADER, folder.Write("pass.vs", crlf).string());
    program->AddShaderFromFile(GL_FRAGMENT_SHADER, folder.Write("white.frag", WhiteFragment).string());
    program->Link();
    GLuint id = program->GetProgramId();
    GLuint shaders[2] = {0, 0};
    // The shader ids are read while the program still exists, because destroying it next deletes
    // them.
    glGetAttachedShaders(id, 2, nullptr, shaders);
    program.reset();
    EXPECT_FALSE(glIsProgram(id));
    EXPECT_FALSE(glIsShader(shaders[0]));
    EXPECT_FALSE(glIsShader(shaders[1]));
    // Deleting the program and shaders must leave no GL error flag.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}
