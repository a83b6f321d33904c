/*
 * Tests the tab strip renderer: tab layout and hit testing, caption shortening, selection, removal
 * and destruction as reported to a TabControlListener, close box gestures, and drawing with a
 * flash. CaptionDisplay keeps every text box it creates so captions can be read back.
 * RecordingListener turns each callback into a string such as "Selected 1 b" and may run a
 * reaction from inside the callback. The TabStrip fixture declares the strip last, so it is
 * destroyed first while the display and the listener still exist. Its wait callback records each
 * requested delay in waits.
 */
#include "scene/controls/TabControlRenderer.h"

#include "support/OffscreenFramebuffer.h"
#include "support/OffscreenGLDisplay.h"
#include "support/OffscreenTextBox.h"
#include "support/WindowCoordinates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int viewWidth = 320;
constexpr int viewHeight = 32;

// Keeps every text box it makes, so that a test can read a tab's caption.
class CaptionDisplay : public OffscreenGLDisplay
{
public:
    CaptionDisplay() : OffscreenGLDisplay(viewWidth, viewHeight) {}
    // Besides keeping the box, this checks that every caption box is asked for 200 pixels wide and
    // one line.
    std::shared_ptr<GLTextBox> CreateTextBox(int boxWidth, int lines, bool smallFont, int alignment) override
    {
        boxes.push_back(std::static_pointer_cast<OffscreenTextBox>(OffscreenGLDisplay::CreateTextBox(boxWidth, lines, smallFont, alignment)));
        EXPECT_EQ(boxWidth, 200);
        EXPECT_EQ(lines, 1);
        return boxes.back();
    }
    std::string Caption(int box) const
    {
        const auto& lines = boxes.at(box)->GetLines();
        // A box with no lines reads as an empty caption.
        return lines.empty() ? std::string() : lines.front();
    }

    std::vector<std::shared_ptr<OffscreenTextBox>> boxes;
};

// Records every call as "Deactivated 2 b": the index and the tab's name
// (the data points into `names`; "-" for null). A test may react to a call.
class RecordingListener : public TabControlListener
{
public:
    void TabDeactivated(int index, void* tabData) override { Record("Deactivated", index, tabData); }
    void TabSelected(int index, void* tabData) override { Record("Selected", index, tabData); }
    void TabClosed(int index, void* tabData) override { Record("Closed", index, tabData); }

    std::vector<std::string> calls;
    std::function<void(const std::string&)> react;

private:
    void Record(const char* what, int index, void* tabData)
    {
        // Every non-null tab data is cast to std::string*, so tests must only pass pointers into
        // names or null.
        const std::string call = std::string(what) + " " + std::to_string(index) + " " +
                                 (tabData ? *static_cast<std::string*>(tabData) : std::string("-"));
        calls.push_back(call);
        // The call is recorded before the reaction runs, so a reaction's own changes are recorded
        // after it.
        if (react)
            react(call);
    }
};

// These strings outlive every strip, so the data pointers given to tabs stay valid in every
// report.
std::string names[] = {"a", "b", "c", "d"};

class TabStrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseWindowCoordinates(framebuffer);
        // Blending uses premultiplied alpha. TearDown later checks that no GL error is pending.
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    void TearDown() override
    {
        glDisable(GL_BLEND);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // Tabs named a, b, ... with the given closability, tab i current.
    void AddTabs(const std::vector<bool>& closable, int current = 0)
    {
        for (std::size_t i = 0; i < closable.size(); ++i)
            strip->AddTab(names[i].c_str(), closable[i], &names[i]);
        // A new strip already has tab 0 current, so only other tabs need selecting.
        if (current != 0)
            strip->SelectTab(current);
        // Drawing lays the tabs out before the hit tests. Clearing the calls afterwards keeps the
        // setup reports out of each test's checks.
        strip->Draw(viewWidth);
        listener.calls.clear();
    }

    // Mouse positions: window (x, y), y upwards, as the display sends them.
    bool Down(int x, int y) { return strip->MouseDown(MouseButtonLeft, x, viewHeight - 1 - y, 0, 0); }
    bool Move(int x, int y) { return strip->MouseMove(x, viewHeight - 1 - y, 0, 0); }
    bool Up(int x, int y) { return strip->MouseUp(MouseButtonLeft, x, viewHeight - 1 - y, 0, 0); }

    std::uint32_t At(int x, int y) const
    {
        // The same flip as the mouse helpers, so a test reads a pixel with the same (x, y) it
        // presses.
        return framebuffer.ReadPixels()[static_cast<std::size_t>(viewHeight - 1 - y) * viewWidth + x];
    }

    OffscreenFramebuffer framebuffer{viewWidth, viewHeight};
    CaptionDisplay display;
    RecordingListener listener;
    std::vector<int> waits;
    // The strip records each wait in waits instead of sleeping, so the flash test can check the
    // delay.
    std::unique_ptr<TabControlRenderer> strip =
        std::make_unique<TabControlRenderer>(&display, &listener, [this](int milliseconds) { waits.push_back(milliseconds); });
};

TEST_F(TabStrip, LaysTabsOutFromTheLeftAtLeast75Wide)
{
    // 7 pixels a character: "a" is 7 wide, so 39 without and 39 with a close
    // box, both widened to 75; 12 characters with a close box make 84 + 32.
    strip->AddTab("a", false, nullptr);
    strip->AddTab("a", true, nullptr);
    strip->AddTab("twelve chars", true, nullptr);
    const struct
    {
        int x, tab;
    } columns[] = {{5, -1}, {6, 0}, {80, 0}, {81, 1}, {155, 1}, {156, 2}, {271, 2}, {272, -1}};
    for (const auto& column : columns)
        EXPECT_EQ(strip->HitTest(column.x, 0, nullptr), column.tab) << column.x;
    EXPECT_EQ(strip->GetTabCount(), 3);
    EXPECT_EQ(strip->GetSelectedTab(), 0);
    EXPECT_TRUE(listener.calls.empty());
    // Each AddTab asks for one redraw.
    EXPECT_EQ(display.GetRedrawRequests(), 3);
}

TEST_F(TabStrip, ShortensCaptionsLongerThan24Characters)
{
    const struct
    {
        const char* text;
        const char* shown;
    } cases[] = {
        {"exactly twenty-four char", "exactly twenty-four char"},
        {"twenty-five characters!!!", "twenty-five character..."},
        // Characters, not bytes: a cut never splits one.
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9..."},
    };
    for (const auto& c : cases) {
        const int index = strip->AddTab(c.text, false, nullptr);
        EXPECT_EQ(display.Caption(index), c.shown);
    }
    strip->SetTabCaption(0, "Detail View");
    EXPECT_EQ(display.Caption(0), "Detail View");
    // An index with no tab is ignored: nothing is set and GetTabData gives null.
    strip->SetTabCaption(9, "nowhere");
    EXPECT_EQ(strip->GetTabData(9), nullptr);
}


struct RemoveCase
{
    int tabs;
    int current;
    int removed;
    int currentAfter;
    std::vector<std::string> calls;
};

TEST_F(TabStrip, RemovingATabKeepsTheCurrentTabWhereItCanAndTellsTheListener)
{
    // A removal reports Deactivated, then Selected, then Closed, even when the same tab stays
    // current. An index outside the tabs, such as 2 of two tabs or -1, reports nothing and keeps
    // the current tab.
    const RemoveCase cases[] = {
        // The last tab while current: the one before it becomes current.
        {3, 2, 2, 1, {"Deactivated 2 c", "Selected 1 b", "Closed 2 c"}},
        // A tab left of the current one: the same tab stays current.
        {3, 2, 0, 1, {"Deactivated 2 a", "Selected 1 c", "Closed 0 a"}},
        {3, 0, 1, 0, {"Deactivated 0 b", "Selected 0 a", "Closed 1 b"}},
        // The current first tab: the next one takes its place.
        {3, 0, 0, 0, {"Deactivated 0 a", "Selected 0 b", "Closed 0 a"}},
        // The only tab.
        {1, 0, 0, -1, {"Deactivated 0 a", "Selected -1 -", "Closed 0 a"}},
        {2, 1, 2, 1, {}},
        {2, 1, -1, 1, {}},
    };
    for (const RemoveCase& c : cases) {
        // Each case gets a fresh strip without a wait callback. Resetting it at the end reports
        // Closed for the tabs left, and those reports are cleared before the next case.
        strip = std::make_unique<TabControlRenderer>(&display, &listener);
        AddTabs(std::vector<bool>(c.tabs, true), c.current);
        strip->RemoveTab(c.removed);
        EXPECT_EQ(strip->GetSelectedTab(), c.currentAfter) << c.tabs << " " << c.current << " " << c.removed;
        EXPECT_EQ(listener.calls, c.calls) << c.tabs << " " << c.current << " " << c.removed;
        strip.reset();
        listener.calls.clear();
    }
}

TEST_F(TabStrip, SelectingNotifiesEvenWithoutAChange)
{
    AddTabs({false, true, true});
    strip->SelectTab(0);
    strip->SelectTab(2);
    strip->SelectTab(7);
    strip->SelectTab(1);
    // Every SelectTab reports Deactivated for the current tab, then Selected, even for the same
    // tab. Index 7 is reported with "-" data and leaves the current index at -1, which the next
    // selection deactivates.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"Deactivated 0 a", "Selected 0 a", "Deactivated 0 a", "Selected 2 c",
                                                        "Deactivated 2 c", "Selected 7 -", "Deactivated -1 -", "Selected 1 b"}));
    EXPECT_EQ(strip->GetSelectedTab(), 1);
}

// A listener that removes or selects tabs from inside its replies: every
// index the strip keeps stays within its list.
TEST_F(TabStrip, ListenerMayChangeTheTabsWhileBeingTold)
{
    const struct
    {
        const char* trigger;
        std::function<void(TabControlRenderer&)> reaction;
    } reactions[] = {
        {"Closed", [](TabControlRenderer& s) { s.RemoveTab(0); }},
        {"Selected", [](TabControlRenderer& s) { s.RemoveTab(s.GetTabCount() - 1); }},
        {"Deactivated", [](TabControlRenderer& s) { s.RemoveTab(s.GetTabCount() - 1); }},
        {"Deactivated", [](TabControlRenderer& s) { s.SelectTab(s.GetTabCount() - 1); }},
        {"Selected", [](TabControlRenderer& s) { s.SelectTab(0); }},
    };
    for (const auto& reaction : reactions) {
        strip = std::make_unique<TabControlRenderer>(&display, &listener);
        AddTabs({true, true, true, true}, 3);
        // The depth counter allows at most three reactions, so reactions that cause further
        // reports stop.
        int depth = 0;
        listener.react = [&](const std::string& call) {
            // rfind with position 0 matches only a call that starts with the trigger.
            if (call.rfind(reaction.trigger, 0) == 0 && depth++ < 3)
                reaction.reaction(*strip);
        };
        strip->RemoveTab(3);
        listener.react = nullptr;
        // Every index reported is one of a tab, or -1.
        for (const std::string& call : listener.calls)
            EXPECT_TRUE(call.back() != '-' || call.find(" -1 ") != std::string::npos) << reaction.trigger << ": " << call;
        const int current = strip->GetSelectedTab();
        EXPECT_TRUE(current >= -1 && current < strip->GetTabCount()) << reaction.trigger << " " << current;
        // The current index is negative exactly when the strip has no tabs.
        EXPECT_EQ(current < 0, strip->GetTabCount() == 0);
        strip->Draw(viewWidth);
        // Removing indexes 0 to 3 in turn skips any index that no longer exists.
        for (int index = 0; index < 4; ++index)
            strip->RemoveTab(index);
        strip.reset();
        listener.calls.clear();
    }
}

TEST_F(TabStrip, ListenerMayDestroyTheStripWhileBeingTold)
{
    AddTabs({false, true, true});
    // The strip is destroyed inside the first Deactivated report it sends.
    listener.react = [&](const std::string& call) {
        if (call.rfind("Deactivated", 0) == 0)
            strip.reset();
    };
    // A release on the close box of tab 2 removes it; the strip dies in the
    // first report.
    ASSERT_TRUE(Down(strip->HitTest(200, 0, nullptr) == 2 ? 162 : -1, 20));
    // Up must still return true after the strip is gone.
    EXPECT_TRUE(Up(162, 20));
    EXPECT_EQ(strip, nullptr);
    EXPECT_EQ(listener.calls.front(), "Deactivated 0 c");
}

TEST_F(TabStrip, DestructionReportsEveryTabClosedLastFirst)
{
    AddTabs({false, true, true});
    strip.reset();
    // Destruction sends only Closed reports, from the last tab to the first.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"Closed 2 c", "Closed 1 b", "Closed 0 a"}));
}

TEST_F(TabStrip, ListenerMayRemoveTabsWhileTheStripIsDestroyed)
{
    AddTabs({false, true, true, true});
    // The raw pointer lets the reaction reach the strip while its destructor runs.
    TabControlRenderer* dying = strip.release();
    listener.react = [&](const std::string& call) {
        if (call.rfind("Closed", 0) == 0)
            dying->RemoveTab(0);
    };
    delete dying;
    int closed = 0;
    for (const std::string& call : listener.calls)
        closed += call.rfind("Closed", 0) == 0;
    // Removing tabs during destruction still gives exactly one Closed report per tab, four in all.
    EXPECT_EQ(closed, 4);
}

TEST_F(TabStrip, DestructionReachesOnlyListenersThatStillExist)
{
    // Gone before the strip.
    auto gone = std::make_unique<RecordingListener>();
    auto orphan = std::make_unique<TabControlRenderer>(&display, gone.get());
    orphan->AddTab("a", false, &names[0]);
    gone.reset();
    orphan.reset();

    // Gone in its first reply.
    auto brief = std::make_unique<RecordingListener>();
    int calls = 0;
    brief->react = [&](const std::string&) {
        ++calls;
        // The listener destroys itself in its first reply. calls staying at 1 shows that the
        // second tab's report never reached it.
        brief.reset();
    };
    orphan = std::make_unique<TabControlRenderer>(&display, brief.get());
    orphan->AddTab("a", false, &names[0]);
    orphan->AddTab("b", false, &names[1]);
    orphan.reset();
    EXPECT_EQ(calls, 1);
}

// Tab 1 spans 81..156 with its close box at 85..101 (3 < x - 81 < 21) and rows
// top - 20 to top - 3, window y 12 to 29.
TEST_F(TabStrip, ClosesATabOnlyForAPressAndAReleaseBothOnItsCloseBox)
{
    AddTabs({false, true, true});
    bool onCloseBox = false;
    EXPECT_EQ(strip->HitTest(85, 12, &onCloseBox), 1);
    EXPECT_TRUE(onCloseBox);
    // Each point lies one pixel outside one edge of the close box. It still hits tab 1, but not
    // the box.
    for (const auto& [x, y] : {std::pair{84, 20}, {102, 20}, {90, 11}, {90, 30}}) {
        EXPECT_EQ(strip->HitTest(x, y, &onCloseBox), 1);
        EXPECT_FALSE(onCloseBox) << x << ", " << y;
    }

    // Off the box before the release: nothing closes.
    EXPECT_TRUE(Down(90, 20));
    EXPECT_TRUE(Move(130, 20));
    EXPECT_TRUE(Move(90, 2));
    EXPECT_TRUE(Up(90, 2));
    EXPECT_EQ(strip->GetTabCount(), 3);
    EXPECT_TRUE(listener.calls.empty());

    // Off and back on.
    EXPECT_TRUE(Down(90, 20));
    EXPECT_TRUE(Move(130, 20));
    EXPECT_TRUE(Move(95, 25));
    EXPECT_TRUE(Up(95, 25));
    EXPECT_EQ(strip->GetTabCount(), 2);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"Deactivated 0 b", "Selected 0 a", "Closed 1 b"}));
}

TEST_F(TabStrip, PressOnATabSelectsItAndLetsThePressGoOn)
{
    AddTabs({false, true, true});
    // A press on a tab returns false so the press can go on elsewhere, yet it still selects the
    // tab and reports.
    EXPECT_FALSE(Down(120, 20));
    EXPECT_EQ(strip->GetSelectedTab(), 1);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"Deactivated 0 a", "Selected 1 b"}));
    listener.calls.clear();
    // Below the strip, with another button, or outside every tab.
    EXPECT_FALSE(Down(30, 9));
    EXPECT_FALSE(strip->MouseDown(MouseButtonRight, 30, 5, 0, 0));
    EXPECT_FALSE(Down(300, 20));
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(TabStrip, WithOneTabTheStripIsNeitherShownNorClickable)
{
    // With one tab, presses are refused and the tab stays, while a release is still taken.
    AddTabs({true});
    EXPECT_FALSE(strip->HasSeveralTabs());
    EXPECT_FALSE(Down(10, 20));
    EXPECT_FALSE(Down(40, 20));
    EXPECT_TRUE(Up(10, 20));
    EXPECT_EQ(strip->GetTabCount(), 1);
    EXPECT_TRUE(listener.calls.empty());
    strip->AddTab("b", true, nullptr);
    EXPECT_TRUE(strip->HasSeveralTabs());
    // Two tabs give the strip a height of 22.
    EXPECT_EQ(strip->GetHeight(), 22);
}

// The strip is drawn in greys, so the low byte stands for every channel.
int Grey(std::uint32_t pixel)
{
    return static_cast<int>(pixel & 0xFF);
}

// The strip's band is grey 0.3, the current tab 0.45 and a flashed one 0.75,
// each in the band's upper rows.
TEST_F(TabStrip, DrawsTheBandAndLightsTheCurrentAndTheFlashedTab)
{
    AddTabs({false, true, true}, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    strip->Draw(viewWidth);
    // Grey 77 is the band and the tab that is not current, and 115 is the current tab 1. Row 5
    // lies below the band and stays opaque black.
    EXPECT_NEAR(Grey(At(300, 25)), 77, 1);
    EXPECT_NEAR(Grey(At(140, 25)), 115, 1);
    EXPECT_NEAR(Grey(At(60, 25)), 77, 1);
    EXPECT_EQ(At(300, 5), 0xFF000000u);
    // Drawing leaves blending on as SetUp set it, and the depth test off.
    EXPECT_EQ(static_cast<bool>(glIsEnabled(GL_BLEND)), true);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));

    // The flash paints at once with the tab lit, then waits and asks for a
    // repaint.
    struct StripRenderer : GLRenderer
    {
        TabControlRenderer* strip;
        std::function<void()> afterDraw;
        void Initialize() override {}
        void Resize(int, int) override {}
        void SetActive(bool) override {}
        void Render() override
        {
            glClear(GL_COLOR_BUFFER_BIT);
            strip->Draw(viewWidth);
            afterDraw();
        }
    } renderer;
    renderer.strip = strip.get();
    int flashedGrey = 0;
    renderer.afterDraw = [&] { flashedGrey = Grey(At(200, 25)); };
    display.SetRenderer(&renderer);
    const int redraws = display.GetRedrawRequests();
    // The flash paints at once with tab 2 at grey 191, waits 250 milliseconds, then asks for one
    // repaint.
    strip->FlashTab(2);
    EXPECT_NEAR(flashedGrey, 191, 1);
    EXPECT_EQ(waits, std::vector<int>{250});
    EXPECT_EQ(display.GetRedrawRequests(), redraws + 1);

    // The current tab never flashes.
    strip->FlashTab(1);
    EXPECT_EQ(waits.size(), 1u);
    EXPECT_EQ(display.GetRedrawRequests(), redraws + 1);
    renderer.afterDraw = [&] { flashedGrey = Grey(At(200, 25)); };
    // An ordinary paint after the flash shows tab 2 back at the band grey.
    display.Paint();
    EXPECT_NEAR(flashedGrey, 77, 1);
    // The renderer is a local, so it is detached before it goes out of scope.
    display.SetRenderer(nullptr);
}

}
