/*
 * Implements a gtest listener that isolates the GL state of each test. At test start it resets
 * matrix stacks and unsaved bindings on the shared offscreen context, records both attribute stack
 * depths, and pushes every server and client attribute. At test end it pops back to the recorded
 * depths, which restores the pushed state and discards anything a test pushed and left. It then
 * resets again and drains glGetError. With no context at test start, saved stays false and test
 * end does nothing.
 */
#include "support/GLStateReset.h"

#include "gl/GLNames.h"
#include "support/OffscreenGLContext.h"

#include <GL/glew.h>

namespace {

int Integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Every matrix stack back to one identity, model-view current.
void ResetMatrices()
{
    const std::pair<GLenum, GLenum> stacks[] = {{GL_PROJECTION, GL_PROJECTION_STACK_DEPTH},
                                                {GL_TEXTURE, GL_TEXTURE_STACK_DEPTH},
                                                {GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH}};
    // The model-view stack comes last so that it is the current matrix mode afterwards.
    for (auto [mode, depth] : stacks) {
        glMatrixMode(mode);
        // Pops down to depth 1, because the bottom entry cannot be popped; for example, depth 3
        // needs two pops. The remaining matrix is then set to identity.
        for (int level = Integer(depth); level > 1; --level)
            glPopMatrix();
        glLoadIdentity();
    }
}

// Bindings that the attribute stacks do not keep.
void ResetBindings()
{
    glUseProgram(0);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}

}

void GLStateReset::OnTestStart(const ::testing::TestInfo&)
{
    OffscreenGLContext* context = OffscreenGLContext::Instance();
    saved = context != nullptr;
    if (!saved)
        return;
    if (!IsGLContextCurrent())
        context->MakeCurrent();
    ResetMatrices();
    ResetBindings();
    // Depths are read before the push, so test end pops this push too. For example, if the
    // recorded depth is 0 and a test leaves one extra push, the depth is 2 and two pops follow.
    attribDepth = Integer(GL_ATTRIB_STACK_DEPTH);
    clientAttribDepth = Integer(GL_CLIENT_ATTRIB_STACK_DEPTH);
    // The push comes after the resets, so the state restored at test end is the reset state.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    // Drains the error queue so that a test does not see errors left by earlier code.
    while (glGetError() != GL_NO_ERROR) {
    }
}

void GLStateReset::OnTestEnd(const ::testing::TestInfo&)
{
    if (!saved)
        return;
    // A test may have released the context; the state lives on in it.
    OffscreenGLContext* context = OffscreenGLContext::Instance();
    // With the context destroyed there is no state left to restore.
    if (!context)
        return;
    if (!IsGLContextCurrent())
        context->MakeCurrent();
    // Also what a test pushed and left.
    for (int level = Integer(GL_ATTRIB_STACK_DEPTH); level > attribDepth; --level)
        glPopAttrib();
    for (int level = Integer(GL_CLIENT_ATTRIB_STACK_DEPTH); level > clientAttribDepth; --level)
        glPopClientAttrib();
    // The attribute stacks do not hold matrices or these bindings, so they are reset again.
    ResetMatrices();
    ResetBindings();
    while (glGetError() != GL_NO_ERROR) {
    }
}
