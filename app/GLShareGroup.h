#pragma once

#include <memory>
#include <vector>

class CGLView;
class wxGLCanvas;
class wxGLContext;

// The one OpenGL object namespace of every window: a root context that each
// window's context shares with, alive while any window is. It lets owners
// whose own window has gone make some window's context current to delete
// their names.
class GLShareGroup
{
public:
    // The group, made on the first window's canvas when no window has one.
    static std::shared_ptr<GLShareGroup> Join(CGLView* view);

    ~GLShareGroup();
    GLShareGroup(const GLShareGroup&) = delete;
    GLShareGroup& operator=(const GLShareGroup&) = delete;

    // A compatibility-profile context for the window's canvas that shares
    // the group's objects; check IsOK().
    std::unique_ptr<wxGLContext> MakeContext(wxGLCanvas* canvas) const;

    // A window that goes away leaves; with the last one, the names still
    // queued are deleted in its context.
    void Leave(CGLView* view);

private:
    explicit GLShareGroup(CGLView* firstView);
    bool MakeSomeContextCurrent();

    std::unique_ptr<wxGLContext> root;
    std::vector<CGLView*> views;
};
