#pragma once

#include <GL/glew.h>

#include <functional>

// Every window shares one GL object namespace, and some owners (the mesh set
// of an atlas) outlive the window that made their names. A name can only be
// deleted while a context of the group is current, so an owner that dies
// without one queues its name; the queue is emptied when a context is next
// reported current and once at shut-down.

// Whoever makes a context of the group current, or releases it, says so here.
// Reporting a current context deletes the queued names.
void ReportGLContextCurrent();
void ReportGLContextReleased();
bool IsGLContextCurrent();

// Deletes the queued names; call it with a context current before the last
// context goes away.
void DeleteQueuedGLNames();

// The window layer installs how to make some context of the group current, for
// owners that must delete their names after their own window is gone. Returns
// false when no context is left (or no hook is installed).
void SetGLContextMaker(std::function<bool()> makeCurrent);
bool MakeGLContextCurrent();

// In debug builds, stops when no context is reported current, saying where
// the GL call was made and within which named work (GLWorkName) it ran.
// (The compilers' own builtins, since clang 14 has no std::source_location.)
void AssertGLContextCurrent(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                            const char* function = __builtin_FUNCTION());

// Names work that makes or deletes GL objects outside a paint, for the check
// above: a path that forgot to make its window's context current shows up by
// name. Scopes nest; the innermost name is reported.
class GLWorkName
{
public:
    explicit GLWorkName(const char* work);
    ~GLWorkName();
    GLWorkName(const GLWorkName&) = delete;
    GLWorkName& operator=(const GLWorkName&) = delete;

private:
    const char* outer;
};

enum class GLNameKind { Texture, DisplayList, Buffer, Program, Shader, Framebuffer };

// One GL name of a kind, deleted (or queued for deletion) with its owner.
class GLName
{
public:
    explicit GLName(GLNameKind kind) : kind(kind) {}
    GLName(GLNameKind kind, GLuint name) : kind(kind), name(name) {}
    ~GLName() { Reset(); }

    GLName(GLName&& other) noexcept : kind(other.kind), name(other.name) { other.name = 0; }
    GLName& operator=(GLName&& other) noexcept;
    GLName(const GLName&) = delete;
    GLName& operator=(const GLName&) = delete;

    GLuint Get() const { return name; }
    explicit operator bool() const { return name != 0; }

    // Gives up the current name (deleting or queueing it) and owns `newName`.
    void Reset(GLuint newName = 0) noexcept;

private:
    GLNameKind kind;
    GLuint name = 0;
};

// A block of display lists made by one glGenLists (a list per structure, say),
// deleted (or queued for deletion) together, with its owner.
class GLDisplayListRange
{
public:
    GLDisplayListRange() = default;
    ~GLDisplayListRange() { Reset(); }
    GLDisplayListRange(const GLDisplayListRange&) = delete;
    GLDisplayListRange& operator=(const GLDisplayListRange&) = delete;

    // Gives up the current lists and makes `count` new ones; false, owning
    // none, when there are none to make or GL makes none.
    bool Generate(GLsizei count);
    // The list at `index`, or 0 outside the block.
    GLuint Get(GLsizei index) const { return index >= 0 && index < count ? base + static_cast<GLuint>(index) : 0; }
    GLsizei Count() const { return count; }
    explicit operator bool() const { return count > 0; }

    // Gives up the lists, deleting or queueing them.
    void Reset() noexcept;

private:
    GLuint base = 0;
    GLsizei count = 0;
};
