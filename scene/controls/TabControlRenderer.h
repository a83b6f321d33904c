#pragma once

#include "gl/GLDisplay.h"
#include "gl/GLTextBox.h"
#include "gl/GLTexture.h"
#include "gl/MouseListener.h"
#include "scene/controls/TabControlListener.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The tabs of an atlas window's detail area, drawn with OpenGL as a strip
// along the top of the view: one tab a renderer (the 3-D view, galleries,
// graphs). It is shown, and takes clicks, only while it has two tabs or more.
// A press and a release both on a tab's close box close that tab; a press
// elsewhere on a tab selects it. Positions are window coordinates, y upwards;
// the strip fills the TabHeight rows below the drawable's top edge.
class TabControlRenderer : public MouseListener
{
public:
    static constexpr int TabHeight = 22;
    // Longer captions are cut to fit.
    static constexpr int LongestCaption = 24;
    static constexpr int FlashMilliseconds = 250;

    using Wait = std::function<void(int milliseconds)>;

    // wait blocks the GUI thread while a tab flashes; by default it sleeps.
    TabControlRenderer(GLDisplay* display, TabControlListener* listener, Wait wait = {});
    // Reports every remaining tab as closed, last first, to a listener that
    // still exists.
    ~TabControlRenderer() override;

    TabControlRenderer(const TabControlRenderer&) = delete;
    TabControlRenderer& operator=(const TabControlRenderer&) = delete;

    bool MouseDown(int button, int x, int y, int modifiers, int time) override;
    bool MouseUp(int button, int x, int y, int modifiers, int time) override;
    bool MouseMove(int x, int y, int modifiers, int time) override;

    // Appends a tab without selecting it; returns its index.
    int AddTab(const char* caption, bool closable, void* tabData);
    // Tells the listener: deactivated (the old current index, the removed
    // tab's data), selected (the new current tab), closed (the removed tab).
    // The current tab stays the same tab where it can. It does not redraw.
    void RemoveTab(int index);
    // Deactivates the current tab and selects index (-1 current when there is
    // no such tab); tells the listener even when nothing changes.
    void SelectTab(int index);
    int GetSelectedTab() const { return current; }
    void* GetTabData(int index) const;
    int GetTabCount() const { return static_cast<int>(tabs.size()); }
    void SetTabCaption(int index, const char* text);
    // Paints at once with the tab lit, waits, then asks for a repaint: a
    // result arrived in a tab that is not current.
    void FlashTab(int index);
    int GetHeight() const { return TabHeight; }
    bool HasSeveralTabs() const { return tabs.size() >= 2; }

    // Across the given width, at the top of the current viewport.
    void Draw(int width);
    void Layout();
    // The tab whose columns hold x, or -1; onCloseBox (may be null) tells
    // whether (x, y) is on that tab's close box.
    int HitTest(int x, int y, bool* onCloseBox) const;

private:
    struct Tab
    {
        std::shared_ptr<GLTextBox> caption;
        int leftX = 0;
        int rightX = 0;
        bool closable = false;
        void* tabData = nullptr;
    };

    void DrawTab(int index, int captionY);
    bool InRange(int index) const { return index >= 0 && index < GetTabCount(); }
    // A listener call, unless the listener is gone.
    void Notify(void (TabControlListener::*call)(int, void*), int index, void* tabData);

    std::vector<Tab> tabs;
    GLDisplay* display;
    std::shared_ptr<GLTexture> closeIcon = std::make_shared<GLTexture>();
    std::shared_ptr<GLTexture> closeHoverIcon = std::make_shared<GLTexture>();
    TabControlListener* listener;
    std::weak_ptr<char> listenerLifetime;
    Wait wait;
    int current = 0;
    int pressedCloseBox = -1;
    int flashedTab = -1;
    bool overCloseBox = false;
    int top = 0;
    // Expires with the strip, for the calls that a listener may answer by
    // destroying it.
    std::shared_ptr<char> lifetime = std::make_shared<char>();
};
