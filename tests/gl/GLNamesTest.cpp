/*
 * Checks the owners of GL names. GLName and GLDisplayListRange delete their names on reset or
 * destruction while a context is reported current. Otherwise they queue the names until
 * ReportGLContextCurrent runs, which also happens through a maker installed with
 * SetGLContextMaker. The owners go by what they are told, not by GL's real state, so the tests
 * keep a real context current while reporting it released. GLBeginEndScope is checked to end an
 * open primitive during unwinding.
 */
#include "gl/GLBeginEndScope.h"
#include "gl/GLNames.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace {

GLuint NewTexture()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    // Binding makes the generated name a texture object; glIsTexture is false for a name that was
    // only generated.
    glBindTexture(GL_TEXTURE_2D, name);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

TEST(GLName, DeletesAtOnceWhileAContextIsCurrent)
{
    ASSERT_TRUE(IsGLContextCurrent());
    const GLuint name = NewTexture();
    {
        GLName first(GLNameKind::Texture, name);
        // The move leaves the source at 0, so only the destination deletes the texture at the end
        // of the scope.
        GLName second = std::move(first);
        EXPECT_EQ(first.Get(), 0u);
        EXPECT_EQ(second.Get(), name);
    }
    EXPECT_FALSE(glIsTexture(name));

    GLName list(GLNameKind::DisplayList, glGenLists(1));
    const GLuint listName = list.Get();
    glNewList(listName, GL_COMPILE);
    glEndList();
    // Reset deletes the display list at once because the context is still reported current.
    list.Reset();
    EXPECT_FALSE(glIsList(listName));
}

// The context stays current for GL, but the owners are told it is not, as
// when a window has gone before the owners of its names.
TEST(GLName, QueuesWithoutAContextUntilOneIsReportedCurrent)
{
    const GLuint kept = NewTexture();
    const GLuint replaced = NewTexture();
    GLName owner(GLNameKind::Texture, replaced);
    // From here the owners treat the context as gone, although GL calls still work.
    ReportGLContextReleased();
    {
        GLName queued(GLNameKind::Texture, kept);
        // Resetting to a new name queues the old one instead of deleting it.
        owner.Reset(NewTexture());
    }
    EXPECT_TRUE(glIsTexture(kept));
    EXPECT_TRUE(glIsTexture(replaced));

    bool asked = false;
    SetGLContextMaker([&] {
        asked = true;
        ReportGLContextCurrent();
        return true;
    });
    // MakeGLContextCurrent calls the maker, and the maker's ReportGLContextCurrent is what deletes
    // the queued names.
    EXPECT_TRUE(MakeGLContextCurrent());
    SetGLContextMaker(nullptr);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(glIsTexture(kept));
    EXPECT_FALSE(glIsTexture(replaced));
    // The texture the owner took on at the reset is not part of the queue and survives.
    EXPECT_TRUE(glIsTexture(owner.Get()));
    // With the maker cleared there is nothing to call, so this returns false.
    EXPECT_FALSE(MakeGLContextCurrent());
}

// Every list of the block goes with it: at once with a context, else queued
// whole until one is reported current.
TEST(GLDisplayListRange, DeletesOrQueuesTheWholeBlock)
{
    const auto compileAll = [](const GLDisplayListRange& lists) {
        for (GLsizei i = 0; i < lists.Count(); ++i) {
            glNewList(lists.Get(i), GL_COMPILE);
            glEndList();
        }
    };
    const auto anyListLeft = [](GLuint base, GLsizei count) {
        for (GLsizei i = 0; i < count; ++i)
            if (glIsList(base + static_cast<GLuint>(i)))
                return true;
        return false;
    };

    GLDisplayListRange lists;
    // A count of 0 generates nothing and leaves the range empty, which tests false.
    EXPECT_FALSE(lists.Generate(0));
    EXPECT_FALSE(lists);
    ASSERT_TRUE(lists.Generate(3));
    compileAll(lists);
    const GLuint deleted = lists.Get(0);
    // Names in the block run on from the first one, and any index outside 0 to Count() - 1 gives
    // 0.
    EXPECT_EQ(lists.Get(2), deleted + 2);
    EXPECT_EQ(lists.Get(3), 0u);
    EXPECT_EQ(lists.Get(-1), 0u);
    lists.Reset();
    EXPECT_FALSE(lists);
    EXPECT_FALSE(anyListLeft(deleted, 3));

    ASSERT_TRUE(lists.Generate(3));
    compileAll(lists);
    const GLuint replaced = lists.Get(0);
    ReportGLContextReleased();
    // Generating again while released queues the three lists already held.
    ASSERT_TRUE(lists.Generate(2));
    compileAll(lists);
    const GLuint queued = lists.Get(0);
    lists.Reset();
    // While released, neither block is deleted: the three replaced lists and the two reset ones
    // both wait for the next report.
    EXPECT_TRUE(glIsList(replaced) && glIsList(replaced + 2));
    EXPECT_TRUE(glIsList(queued) && glIsList(queued + 1));
    ReportGLContextCurrent();
    EXPECT_FALSE(anyListLeft(replaced, 3));
    EXPECT_FALSE(anyListLeft(queued, 2));
}

TEST(GLBeginEndScope, EndsThePrimitiveWhenAnExceptionIsThrown)
{
    EXPECT_THROW(
        {
            GLBeginEndScope points(GL_POINTS);
            glVertex2i(0, 0);
            throw std::runtime_error("stop");
        },
        std::runtime_error);
    // A further glEnd is an error only when the primitive has been ended.
    glEnd();
    // The second read returns GL_NO_ERROR, so only one error was raised and none is left for later
    // tests.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}
