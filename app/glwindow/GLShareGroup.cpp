/*
 * Keeps one OpenGL object namespace for all windows. Join makes a group when none is alive and
 * installs it as the GL context maker; the weak pointer lets the group die with its last owner,
 * whose destructor removes the maker. MakeContext shares later contexts with the first, and Leave
 * drops a window, deleting queued names when the last one goes.
 */
#include "app/glwindow/GLShareGroup.h"

#include "app/glwindow/CGLView.h"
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
        group = std::make_shared<GLShareGroup>();
        // The raw pointer cannot outlive the group, because the destructor clears this maker.
        SetGLContextMaker([group = group.get()] { return group->MakeSomeContextCurrent(); });
        currentGroup = group;
    }
    group->views.push_back(view);
    return group;
}

std::shared_ptr<GLShareGroup> GLShareGroup::Current()
{
    return currentGroup.lock();
}

GLShareGroup::~GLShareGroup()
{
    SetGLContextMaker(nullptr);
}

std::shared_ptr<wxGLContext> GLShareGroup::MakeContext(wxGLCanvas* canvas)
{
    const wxGLContextAttrs attributes = CompatibilityProfile();
    // A root that failed is not shared with: the next context becomes the root instead.
    if (root && root->IsOK())
        return std::make_shared<wxGLContext>(canvas, root.get(), &attributes);
    root = std::make_shared<wxGLContext>(canvas, nullptr, &attributes);
    return root;
}

void GLShareGroup::Leave(CGLView* view)
{
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
    // Only the last window's leaving deletes names, and only when its context can be made current.
    if (views.empty() && view->MakeCurrent())
        DeleteQueuedGLNames();
}

bool GLShareGroup::MakeSomeContextCurrent()
{
    // Stops at the first window whose context becomes current; false when none can, or no window
    // remains.
    return std::any_of(views.begin(), views.end(), [](CGLView* view) { return view->MakeCurrent(); });
}
