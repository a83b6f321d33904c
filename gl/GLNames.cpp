/*
 * Tracks globally whether a context of the shared group is current. GLName and GLDisplayListRange
 * hand their names to Release, which deletes them at once when a context is current and queues
 * them otherwise. The queue is drained when a context is reported current. GLWorkName keeps a
 * stack of work names through saved outer pointers.
 */
#include "gl/GLNames.h"

#include <cassert>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

struct QueuedName
{
    GLNameKind kind;
    GLuint name;
    // Display lists go in blocks; every other kind one name at a time.
    GLsizei count;
};

// Names and contexts belong to the GUI thread.
bool contextCurrent = false;
std::vector<QueuedName> queue;
std::function<bool()> contextMaker;
const char* currentWork = nullptr;

void DeleteNow(GLNameKind kind, GLuint name, GLsizei count)
{
    switch (kind)
    {
    case GLNameKind::Texture:
        glDeleteTextures(1, &name);
        break;
    case GLNameKind::DisplayList:
        glDeleteLists(name, count);
        break;
    case GLNameKind::Buffer:
        glDeleteBuffers(1, &name);
        break;
    case GLNameKind::Program:
        glDeleteProgram(name);
        break;
    case GLNameKind::Shader:
        glDeleteShader(name);
        break;
    case GLNameKind::Framebuffer:
        glDeleteFramebuffersEXT(1, &name);
        break;
    }
}

// This is noexcept because destructors call it, so a failed push is swallowed rather than thrown
// out of a destructor.
void Release(GLNameKind kind, GLuint name, GLsizei count) noexcept
{
    if (contextCurrent)
        DeleteNow(kind, name, count);
    else
    {
        try
        {
            queue.push_back({kind, name, count});
        }
        catch (...)
        {
            // Without memory for the queue the name leaks; the driver
            // frees it with the last context.
        }
    }
}

}

void ReportGLContextCurrent()
{
    // The flag is set before draining, so the check in DeleteQueuedGLNames passes.
    contextCurrent = true;
    DeleteQueuedGLNames();
}

void ReportGLContextReleased()
{
    contextCurrent = false;
}

bool IsGLContextCurrent()
{
    return contextCurrent;
}

void DeleteQueuedGLNames()
{
    AssertGLContextCurrent();
    std::vector<QueuedName> names;
    // Swapping takes every queued name and leaves the global queue empty before any deletion.
    names.swap(queue);
    for (const QueuedName& queued : names)
        DeleteNow(queued.kind, queued.name, queued.count);
}

void SetGLContextMaker(std::function<bool()> makeCurrent)
{
    contextMaker = std::move(makeCurrent);
}

bool MakeGLContextCurrent()
{
    // An empty hook is not called and counts as no context.
    return contextMaker && contextMaker();
}

void AssertGLContextCurrent([[maybe_unused]] const char* file, [[maybe_unused]] int line,
                            [[maybe_unused]] const char* function)
{
#ifndef NDEBUG
    // In NDEBUG builds the message and the assert both compile away, so nothing is checked.
    if (!contextCurrent)
        std::fprintf(stderr, "No OpenGL context is current at %s:%d (%s), while %s.\n", file, line, function,
                     currentWork ? currentWork : "no named work runs: make the window's context current first");
#endif
    assert(contextCurrent && "no OpenGL context of the group is current");
}

GLWorkName::GLWorkName(const char* work) : outer(currentWork)
{
    // Saving the outer name here and restoring it in the destructor lets scopes nest.
    currentWork = work;
}

GLWorkName::~GLWorkName()
{
    currentWork = outer;
}

GLName& GLName::operator=(GLName&& other) noexcept
{
    // Without this check, self-assignment would keep the name and then zero it.
    if (this != &other)
    {
        Reset(other.name);
        kind = other.kind;
        other.name = 0;
    }
    return *this;
}

void GLName::Reset(GLuint newName) noexcept
{
    // Resetting to the name already held keeps it instead of deleting it.
    if (name != 0 && name != newName)
        Release(kind, name, 1);
    name = newName;
}

bool GLDisplayListRange::Generate(GLsizei newCount)
{
    // The old lists are given up first, so a failed Generate leaves none owned.
    Reset();
    const GLuint newBase = newCount > 0 ? glGenLists(newCount) : 0;
    if (newBase == 0)
        return false;
    base = newBase;
    count = newCount;
    return true;
}

void GLDisplayListRange::Reset() noexcept
{
    if (count > 0)
        Release(GLNameKind::DisplayList, base, count);
    base = 0;
    count = 0;
}
