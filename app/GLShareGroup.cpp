/*
 * Keeps one OpenGL root context that every canvas's context shares with. The first view to join
 * creates the group, with its root context on that view's canvas. Later views join the same group
 * for as long as some owner holds it, since the group is only referenced weakly here. While the
 * group lives, SetGLContextMaker routes context requests to MakeSomeContextCurrent, which tries
 * the joined views in order until one of them can be made current.
 */
#include "app/GLShareGroup.h"

#include "app/CGLView.h"
#include "gl/GLNames.h"

#include <algorithm>

namespace {

// GUI thread only, like the windows.
std::weak_ptr<GLShareGroup> currentGroup;

wxGLContextAttrs CompatibilityProfile()
{
    wxGLContextAttrs attributes;
    // wx leaves the direct-rendering flag unset unless PlatformDefaults sets
    // it, and an X server may refuse indirect contexts.
    attributes.PlatformDefaults().CompatibilityProfile().EndList();
    return attributes;
}

}

std::shared_ptr<GLShareGroup> GLShareGroup::Join(CGLView* view)
{
    std::shared_ptr<GLShareGroup> group = currentGroup.lock();
    if (!group) {
        group.reset(new GLShareGroup(view));
        currentGroup = group;
    }
    group->views.push_back(view);
    return group;
}

GLShareGroup::GLShareGroup(CGLView* firstView)
{
    const wxGLContextAttrs attributes = CompatibilityProfile();
    root = std::make_unique<wxGLContext>(firstView, nullptr, &attributes);
    SetGLContextMaker([this] { return MakeSomeContextCurrent(); });
}

GLShareGroup::~GLShareGroup()
{
    SetGLContextMaker(nullptr);
}

std::unique_ptr<wxGLContext> GLShareGroup::MakeContext(wxGLCanvas* canvas) const
{
    const wxGLContextAttrs attributes = CompatibilityProfile();
    // If the root context failed, the new context is created unshared rather than sharing with it.
    return std::make_unique<wxGLContext>(canvas, root->IsOK() ? root.get() : nullptr, &attributes);
}

void GLShareGroup::Leave(CGLView* view)
{
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
    // Queued names are deleted only by the last view to leave, and only if its own context can
    // still be made current; otherwise they stay queued.
    if (views.empty() && view->MakeCurrent())
        DeleteQueuedGLNames();
}

bool GLShareGroup::MakeSomeContextCurrent()
{
    return std::any_of(views.begin(), views.end(), [](CGLView* view) { return view->MakeCurrent(); });
}
