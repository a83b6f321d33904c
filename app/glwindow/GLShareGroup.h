#pragma once

#include <memory>
#include <vector>

class CGLView;
class wxGLCanvas;
class wxGLContext;

// The one OpenGL object namespace of every window. The first window's
// context is the root that every later one shares with; the group keeps it
// while any window is alive, also after the window that made it has gone.
// It lets owners whose own window has gone make some window's context
// current to delete their names.
class GLShareGroup
{
public:
    // The group, made when no window has one.
    static std::shared_ptr<GLShareGroup> Join(CGLView* view);
    // The group of the windows alive now, or null. Whoever holds it keeps
    // the namespace, and the names in it, while no window is left, so that
    // a window made again finds the objects it shared.
    static std::shared_ptr<GLShareGroup> Current();

    GLShareGroup() = default;
    ~GLShareGroup();
    GLShareGroup(const GLShareGroup&) = delete;
    GLShareGroup& operator=(const GLShareGroup&) = delete;

    // A compatibility-profile context for the window's canvas in the group's
    // namespace: the root for the first window; check IsOK().
    std::shared_ptr<wxGLContext> MakeContext(wxGLCanvas* canvas);

    // A window that goes away leaves; with the last one, the names still
    // queued are deleted in its context.
    void Leave(CGLView* view);

private:
    bool MakeSomeContextCurrent();

    std::shared_ptr<wxGLContext> root;
    std::vector<CGLView*> views;
};
