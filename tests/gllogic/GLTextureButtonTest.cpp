/*
 * Tests GLTextureButton as a label button, whose text box comes from the display it is given, and
 * as an image button, whose texture size is set by hand. FixedTextBox gives every label the same
 * metrics and TextBoxDisplay records each text box request, so sizes and hit areas can be checked
 * as plain numbers without an OpenGL context.
 */
#include "gl/GLTextureButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// A label of fixed metrics: every text is 40 pixels wide, a line 12 high.
class FixedTextBox : public GLTextBox
{
public:
    FixedTextBox(int width, int lines) : width(width), lines(lines) {}
    void SetText(const std::string& newText) override { text = newText; }
    // Draw throws, so a test that reached drawing would fail with an exception instead of calling
    // OpenGL without a context.
    void Draw(int, int) override { throw std::logic_error("no drawing without a context"); }
    void SetBackground(bool) override {}
    int GetLineHeight() override { return 12; }
    // An empty text measures 0 wide and any other text 40; the button numbers below build on this.
    int GetTextWidth() override { return text.empty() ? 0 : 40; }
    int GetTextHeight() override { return 12; }
    int GetWidth() override { return width; }
    int GetHeight() override { return 12 * lines; }

    std::string text;
    int width;
    int lines;
};

// Makes text boxes and remembers how it was asked to; nothing else is used.
class TextBoxDisplay : public GLDisplay
{
public:
    void Paint() override {}
    void Redraw() override {}
    void SwapBuffers() override {}
    bool MakeCurrent() override { return true; }
    void SetVerticalSync(bool) override {}
    void SetMouseMoveEnabled(bool) override {}
    int GetWidth() override { return 64; }
    int GetHeight() override { return 64; }
    void CaptureMouse() override {}
    void ReleaseMouse() override {}
    void StartTimer(unsigned, TimerListener*) override {}
    void StopTimer() override {}
    // Keeps the made box in box, so a test can read the text the button set on it.
    std::shared_ptr<GLTextBox> CreateTextBox(int width, int lines, bool smallFont, int alignment) override
    {
        requests.push_back({width, lines, smallFont, alignment});
        box = std::make_shared<FixedTextBox>(width, lines);
        return box;
    }

    struct Request
    {
        int width, lines;
        bool smallFont;
        int alignment;
    };
    std::vector<Request> requests;
    std::shared_ptr<FixedTextBox> box;
};

TEST(GLTextureButton, LabelButtonMeasuresItsText)
{
    TextBoxDisplay display;
    GLTextureButton button(&display, "Cancel", 5, 7);
    ASSERT_EQ(display.requests.size(), 1u);
    EXPECT_EQ(display.requests[0].width, 90);
    EXPECT_EQ(display.requests[0].lines, 1);
    EXPECT_FALSE(display.requests[0].smallFont);
    EXPECT_EQ(display.requests[0].alignment, 0);
    EXPECT_EQ(display.box->text, "Cancel");
    // Expected sizes: 12 wider than the 40-pixel text (52), 6 taller than the 12-pixel line (18),
    // with the text 3 below the button's y of 7 (10).
    EXPECT_EQ(button.GetWidth(), 52);
    EXPECT_EQ(button.GetHeight(), 18);
    EXPECT_EQ(button.GetImageWidth(), 40);
    EXPECT_EQ(button.GetImageHeight(), 12);
    EXPECT_EQ(button.GetTextY(), 10);
    EXPECT_EQ(button.GetX(), 5);
}

struct Point
{
    int x, y;
    bool hit;
};

// The hit area reaches one pixel below a button and two past an image's
// right edge (the pressed look's frame); a label's covers its whole box.
TEST(GLTextureButton, HitTestCoversTheDrawnArea)
{
    GLTextureButton image;
    image.SetPosition(10, 10);
    GLTexture* texture = image.GetImage();
    texture->width = 16;
    texture->height = 16;
    // Image at (10, 10), 16 square: x hits from 10 to 28 (16 plus the 2-pixel frame) and y from 9
    // to 26, so each false point lies one pixel outside.
    for (const Point& point : {Point{28, 26, true}, Point{10, 9, true}, Point{18, 18, true}, Point{29, 10, false},
                               Point{10, 8, false}, Point{9, 10, false}, Point{10, 27, false}})
        EXPECT_EQ(image.HitTest(point.x, point.y), point.hit) << point.x << ", " << point.y;
    EXPECT_TRUE(image.HitTestAt(0, 0, 0, 0));
    EXPECT_FALSE(image.HitTestAt(10, 10, 20, 20));

    TextBoxDisplay display;
    GLTextureButton label(&display, "Cancel", 10, 10);
    // The label's 52 by 18 box at (10, 10) hits x from 10 to 62 and y from 9 to 28.
    for (const Point& point : {Point{10, 9, true}, Point{62, 28, true}, Point{63, 20, false}, Point{20, 29, false},
                               Point{9, 20, false}, Point{20, 8, false}})
        EXPECT_EQ(label.HitTest(point.x, point.y), point.hit) << point.x << ", " << point.y;

    GLTextureButton empty;
    EXPECT_FALSE(empty.HitTest(0, 0));
}

TEST(GLTextureButton, DisabledButtonIsNeverReportedHit)
{
    GLTextureButton button;
    button.GetImage()->width = 16;
    button.GetImage()->height = 16;
    EXPECT_TRUE(button.IsHit(4, 4));
    button.SetEnabled(false);
    // HitTest still finds the point on a disabled button; only IsHit also requires it to be
    // enabled.
    EXPECT_TRUE(button.HitTest(4, 4));
    EXPECT_FALSE(button.IsHit(4, 4));
    button.SetEnabled(true);
    EXPECT_TRUE(button.IsEnabled());
}

TEST(GLTextureButton, AskingForAnImageDropsTheLabel)
{
    TextBoxDisplay display;
    GLTextureButton button(&display, "Cancel");
    GLTexture* image = button.GetImage();
    EXPECT_EQ(image->width, 0);
    EXPECT_EQ(button.GetImage(), image);
    // Now an image button of an empty image: only its corner row is hit.
    EXPECT_TRUE(button.HitTest(2, 0));
    EXPECT_FALSE(button.HitTest(20, 10));
    // The width is now 40, the text's width, not the 52 a label button has.
    EXPECT_EQ(button.GetWidth(), 40);

    GLTextureButton other(&display, "OK");
    EXPECT_NE(other.GetPressedImage(), nullptr);
    EXPECT_FALSE(other.HitTest(20, 10));
}

TEST(GLTextureButton, SetPressedReportsAChange)
{
    GLTextureButton button;
    // SetPressed returns true only when the state changes; a new button starts unpressed.
    EXPECT_FALSE(button.SetPressed(false));
    EXPECT_TRUE(button.SetPressed(true));
    EXPECT_FALSE(button.SetPressed(true));
    EXPECT_TRUE(button.SetPressed(false));
}

}
