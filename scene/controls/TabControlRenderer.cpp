/*
 * Keeps a list of tabs with their captions, columns and owner data. It lays them out left to
 * right, draws them as a strip and turns clicks into selecting and closing tabs. Every report to
 * the listener goes through Notify, which checks the listener's lifetime token. Calls that a
 * listener may answer by destroying the strip hold a weak copy of the strip's own token and stop
 * once it expires. Layout must run after every caption or tab-list change, because HitTest and
 * DrawTab read the stored columns. top is set only by Draw, so mouse handling uses the last drawn
 * height.
 */
#include "scene/controls/TabControlRenderer.h"

#include "core/Clock.h"
#include "gl/GLBeginEndScope.h"
#include "scene/controls/IconTextures.h"

#include <GL/glew.h>

#include <algorithm>

namespace {

// The first `count` characters of UTF-8 text, never splitting one.
std::string FirstCharacters(const std::string& text, int count)
{
    std::size_t end = 0;
    for (int seen = 0; end < text.size(); ++end) {
        // A byte starts a character unless its top two bits are 10. The loop stops at the start
        // byte of character number count, so "héllo" with count 2 ends at byte 3, past both bytes
        // of é.
        const bool startsCharacter = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        if (startsCharacter && seen++ == count)
            break;
    }
    return text.substr(0, end);
}

int CharacterCount(const std::string& text)
{
    // Counts the bytes that start a character, which for well-formed UTF-8 is the number of
    // characters.
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void HorizontalLine(int y, int width, float grey)
{
    glColor3f(grey, grey, grey);
    GLBeginEndScope line(GL_LINES);
    glVertex2i(0, y);
    glVertex2i(width, y);
}

}

TabControlRenderer::TabControlRenderer(GLDisplay* display, TabControlListener* listener, Wait wait)
    : display(display), listener(listener), wait(wait ? std::move(wait) : Wait(SleepMilliseconds))
{
    if (listener)
        listenerLifetime = listener->GetLifetime();
    LoadCloseIconTexture(closeIcon.get());
    LoadCloseIconHoverTexture(closeHoverIcon.get());
    Layout();
}

TabControlRenderer::~TabControlRenderer()
{
    // Each tab leaves the list before its report, so a listener that calls
    // back finds only the tabs still to come.
    while (!tabs.empty()) {
        void* tabData = tabs.back().tabData;
        tabs.pop_back();
        // After the pop, the tab count equals the removed tab's index.
        Notify(&TabControlListener::TabClosed, GetTabCount(), tabData);
    }
}

void TabControlRenderer::Notify(void (TabControlListener::*call)(int, void*), int index, void* tabData)
{
    if (listener && !listenerLifetime.expired())
        (listener->*call)(index, tabData);
}

int TabControlRenderer::AddTab(const char* caption, bool closable, void* tabData)
{
    Tab tab;
    tab.caption = display->CreateTextBox(200, 1, false, 0);
    tab.closable = closable;
    tab.tabData = tabData;
    tabs.push_back(std::move(tab));
    const int index = GetTabCount() - 1;
    SetTabCaption(index, caption);
    return index;
}

void TabControlRenderer::RemoveTab(int index)
{
    if (!InRange(index))
        return;
    void* removedData = tabs[index].tabData;
    // The columns are recomputed at once, since HitTest and DrawTab read them.
    tabs.erase(tabs.begin() + index);
    Layout();

    // Every index is settled before the listener hears of it, so that a
    // listener that removes or selects tabs in its reply sees a strip that
    // agrees with its list.
    const int deactivated = current;
    // The current index follows its tab when a tab at or before it goes. Removing the current tab
    // moves to the one before it: with current 2, removing 2 gives 1. With current 0, removing 0
    // gives -1, which is clamped back to 0 while tabs remain.
    if (current >= index)
        --current;
    current = tabs.empty() ? -1 : std::clamp(current, 0, GetTabCount() - 1);
    // The pressed close box and the flashed tab are cleared when they pointed at the removed tab,
    // and shifted down when they came after it.
    for (int* tab : {&pressedCloseBox, &flashedTab}) {
        if (*tab == index)
            *tab = -1;
        else if (*tab > index)
            --*tab;
    }
    if (pressedCloseBox < 0)
        overCloseBox = false;

    // If the listener destroys the strip while answering, this copy expires and the calls that
    // follow, which read members, are skipped.
    const std::weak_ptr<char> alive = lifetime;
    Notify(&TabControlListener::TabDeactivated, deactivated, removedData);
    if (alive.expired())
        return;
    Notify(&TabControlListener::TabSelected, current, GetTabData(current));
    if (alive.expired())
        return;
    Notify(&TabControlListener::TabClosed, index, removedData);
}

void TabControlRenderer::SelectTab(int index)
{
    const std::weak_ptr<char> alive = lifetime;
    // The old current tab hears of its deactivation first; with no current tab its data is null.
    Notify(&TabControlListener::TabDeactivated, current, GetTabData(current));
    if (alive.expired())
        return;
    // An index out of range leaves no current tab, yet the listener still hears that index, with
    // null data.
    current = InRange(index) ? index : -1;
    Notify(&TabControlListener::TabSelected, index, GetTabData(index));
}

void* TabControlRenderer::GetTabData(int index) const
{
    return InRange(index) ? tabs[index].tabData : nullptr;
}

void TabControlRenderer::SetTabCaption(int index, const char* text)
{
    if (!InRange(index))
        return;
    std::string caption = text;
    // Longer captions keep their first 21 characters plus three dots, which makes them exactly 24
    // characters.
    if (CharacterCount(caption) > LongestCaption)
        caption = FirstCharacters(caption, LongestCaption - 3) + "...";
    tabs[index].caption->SetText(caption);
    Layout();
    display->Redraw();
}

void TabControlRenderer::FlashTab(int index)
{
    // The current tab is already lit, so it is not flashed.
    if (index == current)
        return;
    flashedTab = index;
    // If painting throws, the flash mark is cleared before rethrowing, so no later paint shows the
    // tab lit.
    try {
        display->Paint();
    } catch (...) {
        flashedTab = -1;
        throw;
    }
    // Blocks the caller for the length of the flash, then clears the flash and asks for a normal
    // repaint.
    wait(FlashMilliseconds);
    flashedTab = -1;
    display->Redraw();
}

void TabControlRenderer::Layout()
{
    // Tabs start 6 pixels in. Each tab is its caption width plus the close icon and 16 pixels, or
    // plus 32 without a close box, but at least 75. A 40-pixel caption without a close box gets 75
    // and ends at 81.
    int x = 6;
    for (Tab& tab : tabs) {
        const int width = tab.caption->GetTextWidth() + (tab.closable ? closeIcon->width + 16 : 32);
        tab.leftX = x;
        x += std::max(width, 75);
        tab.rightX = x;
    }
}

int TabControlRenderer::HitTest(int x, int y, bool* onCloseBox) const
{
    for (int i = 0; i < GetTabCount(); ++i) {
        const Tab& tab = tabs[i];
        if (x < tab.leftX || x >= tab.rightX)
            continue;
        if (onCloseBox) {
            const int intoTab = x - tab.leftX;
            *onCloseBox = tab.closable && 3 < intoTab && intoTab < closeIcon->width + 5 && top - 20 <= y && y < top - 2;
        }
        return i;
    }
    if (onCloseBox)
        *onCloseBox = false;
    return -1;
}

void TabControlRenderer::Draw(int width)
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The viewport's height is taken as the strip's top edge, and mouse handling flips y against
    // this stored value.
    top = viewport[3];

    // The guard's destructor pops the enable bits on every return, the early one for an empty
    // strip included.
    glPushAttrib(GL_ENABLE_BIT);
    struct PopAttributes
    {
        ~PopAttributes() { glPopAttrib(); }
    } popAttributes;
    glDisable(GL_LIGHTING);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);

    glColor3f(0.3f, 0.3f, 0.3f);
    // The background and its three-line lower edge are drawn even when there are no tabs.
    glRecti(0, top - 20, width, top);
    HorizontalLine(top - 20, width, 0.45f);
    HorizontalLine(top - 21, width, 0.45f);
    HorizontalLine(top - 22, width, 0.1f);

    if (tabs.empty())
        return;
    // The first tab's line height sets one caption row for every tab, centred in the strip.
    const int captionY = (TabHeight - tabs.front().caption->GetLineHeight() - 2) / 2 + top - 20;
    for (int i = 0; i < GetTabCount(); ++i)
        DrawTab(i, captionY);
}

void TabControlRenderer::DrawTab(int index, int captionY)
{
    const Tab& tab = tabs[index];
    if (index == current || index == flashedTab) {
        // The current tab is drawn darker than a flashed one.
        const float grey = index == current ? 0.45f : 0.75f;
        glColor3f(grey, grey, grey);
        glRecti(tab.leftX, top - 20, tab.rightX, top - 2);
    } else {
        // No separator against the current tab, which stands out by itself.
        glColor3f(0.1f, 0.1f, 0.1f);
        GLBeginEndScope lines(GL_LINES);
        if (index - 1 != current) {
            glVertex2i(tab.leftX, top - 19);
            glVertex2i(tab.leftX, top - 2);
        }
        if (index + 1 != current) {
            glVertex2i(tab.rightX, top - 19);
            glVertex2i(tab.rightX, top - 2);
        }
    }

    int captionX = tab.leftX + 16;
    if (tab.closable) {
        // The hover icon shows only while a press that began on this tab's close box is still over
        // it.
        GLTexture* icon = pressedCloseBox == index && overCloseBox ? closeHoverIcon.get() : closeIcon.get();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        icon->Draw(tab.leftX + 4, (TabHeight - icon->height) / 2 + top - TabHeight);
        captionX = tab.leftX + closeIcon->width + 8;
    }
    // Set in both branches, because the icon branch changed the blend function before the caption
    // is drawn.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    tab.caption->Draw(captionX, captionY);
}

bool TabControlRenderer::MouseDown(int button, int x, int y, int, int)
{
    // With fewer than two tabs the strip is not shown, so its clicks are not taken.
    if (button != MouseButtonLeft || !HasSeveralTabs())
        return false;
    const int windowY = top - y - 1;
    // A click below the strip is left to other listeners.
    if (windowY < top - TabHeight)
        return false;
    bool onCloseBox = false;
    const int hit = HitTest(x, windowY, &onCloseBox);
    // A press on a close box only arms it; the tab closes only if the release lands on the same
    // box.
    if (hit >= 0 && onCloseBox) {
        pressedCloseBox = hit;
        overCloseBox = true;
        return true;
    }
    if (hit >= 0) {
        // SelectTab reaches the listener, which may destroy the strip; in that case no member may
        // be touched afterwards.
        const std::weak_ptr<char> alive = lifetime;
        SelectTab(hit);
        if (alive.expired())
            return false;
    }
    pressedCloseBox = -1;
    return false;
}

bool TabControlRenderer::MouseMove(int x, int y, int, int)
{
    const int windowY = top - y - 1;
    if (pressedCloseBox > 0 && HasSeveralTabs() && windowY >= top - TabHeight) {
        bool onCloseBox = false;
        const int hit = HitTest(x, windowY, &onCloseBox);
        // Moving onto another tab keeps the hover state; leaving every tab clears it.
        if (hit == pressedCloseBox)
            overCloseBox = onCloseBox;
        else if (hit < 0)
            overCloseBox = false;
    } else {
        overCloseBox = false;
    }
    return true;
}

bool TabControlRenderer::MouseUp(int, int x, int y, int, int)
{
    const int windowY = top - y - 1;
    // The press state is cleared before RemoveTab, so it is already reset whatever the listener
    // does in reply.
    const int pressed = pressedCloseBox;
    pressedCloseBox = -1;
    overCloseBox = false;
    if (pressed > 0 && HasSeveralTabs() && windowY >= top - TabHeight) {
        bool onCloseBox = false;
        // Closes only when the release lands on the close box of the tab that was pressed.
        if (HitTest(x, windowY, &onCloseBox) == pressed && onCloseBox)
            RemoveTab(pressed);
    }
    return true;
}
