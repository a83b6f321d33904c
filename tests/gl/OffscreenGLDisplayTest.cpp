/*
 * Tests the offscreen display used by the drawing tests: how it installs and sizes a renderer,
 * routes simulated mouse and key events to listeners, tracks mouse capture, behaves with a lost
 * context and steps its timer. It also tests how OffscreenTextBox lays out and draws text.
 * RecordingRenderer logs each call as one word in calls, so a test compares the whole sequence at
 * once. Drawing tests compare read-back pixels with pictures built from '#' and '.' strings.
 */
#include "support/OffscreenFramebuffer.h"
#include "support/OffscreenGLDisplay.h"
#include "support/OffscreenTextBox.h"
#include "support/ThrownText.h"

#include "gl/GLInteractiveRenderer.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Writes down every call it gets, one word each, and consumes everything.
class RecordingRenderer : public GLInteractiveRenderer, public TimerListener
{
public:
    void Initialize() override { calls += "Initialize "; }
    void Render() override { calls += "Render "; }
    void Resize(int width, int height) override { calls += "Resize" + std::to_string(width) + "x" + std::to_string(height) + " "; }
    void SetActive(bool) override {}
    bool MouseDown(int button, int x, int y, int, int) override { return Record("Down", button, x, y); }
    bool MouseUp(int button, int x, int y, int, int) override { return Record("Up", button, x, y); }
    bool MouseDoubleClick(int button, int x, int y, int, int) override { return Record("Double", button, x, y); }
    bool MouseMove(int x, int y, int, int) override { return Record("Move", -1, x, y); }
    bool MouseLeave(int) override { return Record("Leave", -1, -1, -1); }
    bool MouseWheel(int, int, int, int delta, int) override { return Record("Wheel", delta, -1, -1); }
    void MouseCaptureLost() override { calls += "CaptureLost "; }
    bool CharacterTyped(int character, int, int) override { return Record("Char", character, -1, -1); }
    bool NavigationKeyPressed(int key, int, int) override { return Record("Key", key, -1, -1); }
    void TimerTick() override { calls += "Tick "; }

    std::string calls;

private:
    // Values of -1 are left out, so a move logs as "Move:5:6" and a leave as "Leave". Returning
    // true marks the event as consumed.
    bool Record(const char* event, int value, int x, int y)
    {
        calls += event;
        for (int number : {value, x, y})
            if (number != -1)
                calls += ":" + std::to_string(number);
        calls += " ";
        return true;
    }
};

class TimerCounter : public TimerListener
{
public:
    void TimerTick() override { ++ticks; }
    int ticks = 0;
};

TEST(InputListeners, BaseClassesConsumeNothing)
{
    MouseListener mouse;
    KeyListener keys;
    // Each default handler returns false, meaning the event is not consumed.
    EXPECT_FALSE(mouse.MouseDown(MouseButtonLeft, 1, 2, ModifierShift, 3));
    EXPECT_FALSE(mouse.MouseUp(MouseButtonRight, 1, 2, 0, 3));
    EXPECT_FALSE(mouse.MouseDoubleClick(MouseButtonMiddle, 1, 2, 0, 3));
    EXPECT_FALSE(mouse.MouseMove(1, 2, 0, 3));
    EXPECT_FALSE(mouse.MouseLeave(3));
    EXPECT_FALSE(mouse.MouseWheel(1, 2, 0, 120, 3));
    mouse.MouseCaptureLost();
    EXPECT_FALSE(keys.CharacterTyped('a', 0, 3));
    EXPECT_FALSE(keys.NavigationKeyPressed(NavigationKeyHome, 0, 3));
}

TEST(OffscreenGLDisplay, InstallingARendererInitialisesAndSizesItThenPaintRendersIt)
{
    OffscreenGLDisplay display(20, 12);
    RecordingRenderer renderer;
    display.SetRenderer(&renderer);
    display.Paint();
    display.Resize(30, 16);
    // SetRenderer initialises the renderer and sizes it to the display's 20 x 12 at once, before
    // any Paint. Resize passes the new size on.
    EXPECT_EQ(renderer.calls, "Initialize Resize20x12 Render Resize30x16 ");
    EXPECT_EQ(display.GetWidth(), 30);
    EXPECT_EQ(display.GetHeight(), 16);

    // Redraw only counts a request; no Render follows in calls.
    display.Redraw();
    display.Redraw();
    EXPECT_EQ(display.GetRedrawRequests(), 2);
}

TEST(OffscreenGLDisplay, DeliversEachEventToTheListenerOfItsKind)
{
    OffscreenGLDisplay display(16, 16);
    RecordingRenderer renderer;
    display.SetMouseListener(&renderer);
    display.SetKeyListener(&renderer);
    display.SetMouseMoveEnabled(true);

    display.SendMouseDown(MouseButtonLeft, 3, 4);
    // A button press captures the mouse, and its release ends the capture.
    EXPECT_TRUE(display.IsMouseCaptured());
    display.SendMouseMove(5, 6);
    display.SendMouseUp(MouseButtonLeft, 7, 8);
    EXPECT_FALSE(display.IsMouseCaptured());
    display.SendMouseDoubleClick(MouseButtonRight, 1, 2);
    display.SendMouseWheel(9, 9, -120);
    display.SendMouseLeave();
    display.SendCharacter('x');
    display.SendNavigationKey(NavigationKeyEnd);
    // The log shows left as button 0 and right as 2, 'x' as 120 and NavigationKeyEnd as 8. The
    // wheel logs only its delta.
    EXPECT_EQ(renderer.calls, "Down:0:3:4 Move:5:6 Up:0:7:8 Double:2:1:2 Wheel:-120 Leave Char:120 Key:8 ");
}

TEST(OffscreenGLDisplay, MovesAndLeavesNeedMouseMovesEnabled)
{
    OffscreenGLDisplay display(16, 16);
    RecordingRenderer renderer;
    display.SetMouseListener(&renderer);
    // Mouse moves are off by default, so neither the move nor the leave reaches the listener.
    display.SendMouseMove(1, 1);
    display.SendMouseLeave();
    EXPECT_EQ(renderer.calls, "");
}

TEST(OffscreenGLDisplay, CaptureFollowsTheButtonAndEndsWhenLost)
{
    OffscreenGLDisplay display(16, 16);
    RecordingRenderer renderer;
    display.SetMouseListener(&renderer);
    // Capture needs a button held down. The press below captures, and after ReleaseMouse the
    // still-held button allows CaptureMouse again.
    EXPECT_EQ(ThrownText<std::logic_error>([&] { display.CaptureMouse(); }), "The mouse can only be captured while a mouse button is down.");

    display.SendMouseDown(MouseButtonLeft, 1, 1);
    display.ReleaseMouse();
    display.CaptureMouse();
    // Losing capture clears it and tells the listener through MouseCaptureLost.
    display.SendCaptureLost();
    EXPECT_FALSE(display.IsMouseCaptured());
    EXPECT_EQ(renderer.calls, "Down:0:1:1 CaptureLost ");
}

TEST(OffscreenGLDisplay, WithoutAContextPressesAreDroppedAndDrawingFails)
{
    OffscreenGLDisplay display(16, 16);
    RecordingRenderer renderer;
    display.SetMouseListener(&renderer);
    display.SetContextLost(true);

    display.SendMouseDown(MouseButtonLeft, 1, 1);
    // With the context lost, the press neither reaches the listener nor captures the mouse.
    EXPECT_FALSE(display.IsMouseCaptured());
    EXPECT_EQ(renderer.calls, "");
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { display.Paint(); }), "Error initializing OpenGL.");
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { display.SwapBuffers(); }), "Error setting OpenGL context.");
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { display.CreateTextBox(10, 1, false, 0); }), "Error setting OpenGL context.");
}

TEST(OffscreenGLDisplay, TimerTicksItsLatestListenerUntilStopped)
{
    OffscreenGLDisplay display(16, 16);
    TimerCounter first;
    TimerCounter second;
    // Stepping a timer that was never started ticks nobody.
    display.StepTimer();

    display.StartTimer(40, &first);
    display.StartTimer(50, &second);
    // A later StartTimer replaces the listener and interval, but one with a null listener changes
    // nothing: the interval stays 50 and second keeps ticking.
    display.StartTimer(60, nullptr);
    EXPECT_EQ(display.GetTimerInterval(), 50u);
    display.StepTimer();
    display.StepTimer();
    display.StopTimer();
    // After StopTimer a step ticks nobody, so second ends at 2.
    display.StepTimer();
    EXPECT_EQ(first.ticks, 0);
    EXPECT_EQ(second.ticks, 2);
    EXPECT_FALSE(display.IsTimerRunning());
}

TEST(OffscreenTextBox, LaysOutWordsWithinTheBox)
{
    struct Case
    {
        int width;
        int lines;
        std::string text;
        std::vector<std::string> laidOut;
        int textWidth;
    };
    // Each cell is 7 pixels wide, so textWidth is the widest line's length times 7: "one two"
    // gives 49 and "three" gives 35. A word wider than the box, such as "longword" at 56, keeps a
    // line of its own. Zero lines still holds one line, and blank text gives no lines and width 0.
    const Case cases[] = {
        {70, 1, "one two", {"one two"}, 49},
        {30, 0, "one two", {"one"}, 21},
        {30, 3, "one two three four", {"one", "two", "three"}, 35},
        {14, 2, "longword x", {"longword", "x"}, 56},
        {70, 2, "first\nsecond", {"first", "second"}, 42},
        {70, 2, "\xC3\xA9t\xC3\xA9", {"\xC3\xA9t\xC3\xA9"}, 21},
        {70, 2, "  ", {}, 0},
    };
    for (const Case& c : cases) {
        OffscreenTextBox box(c.width, c.lines, 0);
        box.SetText(c.text);
        EXPECT_EQ(box.GetLines(), c.laidOut) << c.text;
        EXPECT_EQ(box.GetTextWidth(), c.textWidth) << c.text;
        EXPECT_EQ(box.GetHeight(), OffscreenTextBox::LineHeight * std::max(c.lines, 1)) << c.text;
        EXPECT_EQ(box.GetWidth(), c.width) << c.text;
    }
}

// Black where '.', white where '#', rows from the top.
std::vector<std::uint32_t> Picture(const std::vector<std::string>& rows)
{
    std::vector<std::uint32_t> pixels;
    for (const std::string& row : rows)
        for (char c : row)
            pixels.push_back(c == '#' ? 0xFFFFFFFF : 0xFF000000);
    return pixels;
}

class TextBoxDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The projection is in pixels with y pointing up, so Draw's coordinates are window pixels.
        glOrtho(0, framebuffer.Width(), 0, framebuffer.Height(), -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    OffscreenFramebuffer framebuffer{20, 24};
    OffscreenGLDisplay display{20, 24};
};

TEST_F(TextBoxDrawing, FillsTheCellsOfEachLineFromTheTopOfTheBox)
{
    // Right-aligned in a 14-pixel box: "ab" fills it, "c" its right half.
    std::shared_ptr<GLTextBox> box = display.CreateTextBox(14, 2, false, 2);
    // "ab" is 14 pixels and fills the line, so "c" wraps. Right alignment then puts it at 3 + 7 =
    // 10..16.
    box->SetText("ab c");
    box->Draw(3, 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const std::string empty(20, '.');
    const std::string first = "...##############...";
    const std::string second = "..........#######...";
    std::vector<std::string> rows(2, empty);
    rows.insert(rows.end(), 10, first);
    rows.insert(rows.end(), 10, second);
    rows.insert(rows.end(), 2, empty);
    EXPECT_EQ(framebuffer.ReadPixels(), Picture(rows));
}

TEST_F(TextBoxDrawing, EmptyTextDrawsNothingEvenWithBackground)
{
    std::shared_ptr<GLTextBox> box = display.CreateTextBox(14, 1, false, 0);
    box->SetBackground(true);
    box->SetText("");
    box->Draw(3, 2);
    EXPECT_EQ(framebuffer.ReadPixels(), Picture(std::vector<std::string>(24, std::string(20, '.'))));
}

}
