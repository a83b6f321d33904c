/*
 * Tests the OpenGL window CGLView through the GLViewTest fixture, which supplies a parent frame,
 * recorders for the status bar, message boxes, clipboard, renderer and listeners, and helpers that
 * pump the wx event loop. Creating a view picks a multisample format and may ask questions about a
 * software display. The tests then attach a renderer and check where its exceptions go: to the
 * status bar from window events, to the caller from direct calls. They also cover hiding, copying
 * to the clipboard, mouse capture, the single timer, text box fonts, and how contexts are shared
 * and switched.
 */
#include "../GLViewFixture.h"

#include "app/glwindow/GuiTextBoxFonts.h"
#include "core/UserCancelledOperationException.h"
#include "core/UserPreferences.h"
#include "gl/GLNames.h"
#include "platform/TextBoxRaster.h"

#include <GL/glew.h>

#include <wx/app.h>
#include <wx/font.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

// Compared in full against the first box shown, so any change of wording here or in the view
// breaks the test.
const std::string kSlowDisplayQuestion =
    "Warning: it is likely this application will not run at a usable speed.\n\nThe display is not hardware "
    "accelerated.\n\nDo you want to continue?";

TEST_F(GLViewTest, AskedForEightSamplesTheWindowTakesTheLargestTheDisplayOffers)
{
    // The preference works both ways: 8 is asked for, and the view writes back the largest count
    // the display offers (4 in this test), storing that as the maximum too.
    UserPreferences::Instance()->SetMultisample(8);
    CGLView* view = MakeView();
    EXPECT_EQ(UserPreferences::Instance()->GetMultisample(), 4);
    EXPECT_EQ(UserPreferences::Instance()->GetMaxMultisample(), 4);
    ASSERT_TRUE(view->MakeCurrent());
    GLint samples = 0;
    // Reading GL_SAMPLES from the current context checks the framebuffer itself, not just the
    // stored preference.
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, 4);
    EXPECT_TRUE(glIsEnabled(GL_MULTISAMPLE));
    // A multisample format is not examined, so the software display raises
    // no warning.
    EXPECT_TRUE(messageBoxes->shown.empty());
}

TEST_F(GLViewTest, OnTheOrdinaryFormatASoftwareDisplayAsksWhetherToGoOn)
{
    // One sample is none: written back as 0.
    UserPreferences::Instance()->SetMultisample(1);
    // Yes to going on, No to lowering the quality.
    messageBoxes->QueueAnswer(true);
    messageBoxes->QueueAnswer(false);
    // Answers are taken in queue order: true answers the slow-display question, false declines the
    // offer to optimise. The test expects that offer to be recorded as asked, and faster drawing
    // to stay off.
    CGLView* view = MakeView();
    EXPECT_EQ(UserPreferences::Instance()->GetMultisample(), 0);
    ASSERT_EQ(messageBoxes->shown.size(), 2u);
    EXPECT_EQ(messageBoxes->shown[0].text, kSlowDisplayQuestion);
    EXPECT_NE(messageBoxes->shown[1].text.find("optimize its video settings"), std::string::npos);
    EXPECT_TRUE(UserPreferences::Instance()->GetAskedOptimizeVideoSettings());
    EXPECT_FALSE(UserPreferences::Instance()->GetFasterLowerQualityExpressorDrawing());
    ASSERT_TRUE(view->MakeCurrent());
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, 0);

    // No stops the window being made, silently, and leaves nothing behind;
    // the offer is made once only.
    messageBoxes->QueueAnswer(false);
    // The single queued No answers the slow-display question. Because the optimise offer is
    // already recorded as asked, only one more box appears (3 in all), and the frame keeps just
    // the first view.
    EXPECT_THROW(new CGLView(frame, "Data View", 0, 0, 0, 0, &statusBar), UserCancelledOperationException);
    EXPECT_EQ(messageBoxes->shown.size(), 3u);
    EXPECT_EQ(frame->GetChildren().size(), 1u);
}

TEST_F(GLViewTest, ARendererIsInitialisedThenGivenTheWindowSize)
{
    CGLView* view = MakeView();
    view->SetRenderer(&renderer);
    const wxSize size = view->GetClientSize();
    // Order matters: Initialize must come before Resize, and Resize carries the view's current
    // client size.
    ASSERT_GE(renderer.calls.size(), 2u);
    EXPECT_EQ(renderer.calls[0], "Initialize");
    EXPECT_EQ(renderer.calls[1], "Resize " + std::to_string(size.x) + " " + std::to_string(size.y));
    EXPECT_EQ(view->GetWidth(), size.x);
    EXPECT_EQ(view->GetHeight(), size.y);
    EXPECT_EQ(view->GetRenderer(), &renderer);
}


TEST_F(GLViewTest, RendererFaultsInPaintAndSizeEventsGoToTheStatusBar)
{
    CGLView* view = MakeView();
    view->SetRenderer(&renderer);
    ASSERT_TRUE(PaintAndWait());
    EXPECT_TRUE(statusBar.texts.empty());

    // The renderer throws its fault text from the call named in faultIn. From Paint, the view
    // catches it and shows the text on the status bar.
    renderer.faultIn = "Render";
    renderer.fault = "render fault";
    EXPECT_NO_THROW(view->Paint());
    EXPECT_EQ(statusBar.texts, std::vector<std::string>{"render fault"});

    // A resize from the window system reports; one asked for directly
    // throws to its caller.
    renderer.faultIn = "Resize";
    renderer.fault = "resize fault";
    // Resizing the frame reaches the view as a size event only once the loop is pumped, so the
    // test waits for the second status text. The width still becomes 80 even though the renderer
    // failed.
    frame->SetClientSize(wxSize(80, 60));
    EXPECT_TRUE(PumpUntil([&] { return statusBar.texts.size() >= 2; }));
    EXPECT_EQ(statusBar.texts.back(), "resize fault");
    EXPECT_EQ(view->GetWidth(), 80);
    EXPECT_THROW(view->Resize(10, 10), std::runtime_error);

    renderer.faultIn = "Initialize";
    renderer.fault = "initialize fault";
    // A failure in Initialize is not caught either; it reaches the caller of SetRenderer.
    EXPECT_THROW(view->SetRenderer(&renderer), std::runtime_error);
}

TEST_F(GLViewTest, AHiddenWindowNeitherPaintsNorAsksForAPaint)
{
    CGLView* view = MakeView();
    view->SetRenderer(&renderer);
    view->Hide();
    PumpPending();
    // Calls made while showing and hiding are cleared, so only the paint and redraw below are
    // counted. A fixed 100 ms pump is used because the test expects nothing to happen.
    renderer.calls.clear();
    view->Paint();
    view->Redraw();
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(renderer.calls.empty());

    // Once shown again, a Redraw must lead to a paint that reaches the renderer.
    view->Show();
    view->Redraw();
    EXPECT_TRUE(PumpUntil([&] { return !renderer.calls.empty(); }));
}

TEST_F(GLViewTest, CopiesTheRenderedImageAsA32BitBottomUpBitmap)
{
    CGLView* view = MakeView();
    view->SetRenderer(&renderer);
    // Mesa's software GLX learns a window's size at a swap, and the window
    // was made before it had one.
    ASSERT_TRUE(PaintAndWait());
    view->CopyImageToClipboard();
    ASSERT_EQ(clipboard->bitmaps.size(), 1u);
    const std::vector<unsigned char>& bitmap = clipboard->bitmaps[0];
    auto read32 = [&](std::size_t offset) {
        std::int32_t value;
        std::memcpy(&value, bitmap.data() + offset, 4);
        return value;
    };
    const int width = view->GetWidth();
    const int height = view->GetHeight();
    // Offsets 4 and 8 hold width and height, and byte 14 holds bits per pixel. This is the 40-byte
    // BITMAPINFOHEADER layout, followed by 4 bytes per pixel with no row padding.
    ASSERT_EQ(read32(4), width);
    ASSERT_EQ(read32(8), height);
    EXPECT_EQ(bitmap[14], 32);
    ASSERT_EQ(bitmap.size(), 40u + 4u * width * height);
    // Cleared to red 0.2, green 0.4, blue 0.6: blue, green, red bytes.
    std::size_t wrong = 0;
    // 0.6, 0.4 and 0.2 times 255 give 153, 102 and 51. A difference of 1 is allowed for rounding.
    for (std::size_t pixel = 40; pixel < bitmap.size(); pixel += 4)
        wrong += std::abs(bitmap[pixel] - 153) > 1 || std::abs(bitmap[pixel + 1] - 102) > 1 ||
                 std::abs(bitmap[pixel + 2] - 51) > 1;
    EXPECT_EQ(wrong, 0u);
    EXPECT_TRUE(statusBar.texts.empty());

    // A frame that fails to render puts nothing on the clipboard.
    renderer.faultIn = "Render";
    renderer.fault = "render fault";
    // The failed frame is reported on the status bar, and the clipboard still holds only the first
    // bitmap.
    view->CopyImageToClipboard();
    EXPECT_EQ(clipboard->bitmaps.size(), 1u);
    EXPECT_EQ(statusBar.texts, std::vector<std::string>{"render fault"});
}

TEST_F(GLViewTest, TheMouseIsCapturedOnlyBetweenPressAndRelease)
{
    CGLView* view = MakeView();
    GLDisplay& display = *view;
    view->SetMouseListener(&recorder);
    // Capture is refused with logic_error unless a button is being held in the view.
    EXPECT_THROW(display.CaptureMouse(), std::logic_error);
    // Releasing without a capture is harmless (a wx assertion would fail
    // the test).
    display.ReleaseMouse();

    auto send = [&](wxEventType type) {
        wxMouseEvent event(type);
        event.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(event);
    };
    // A press captures on its own. Within the press, the display may release and capture again.
    send(wxEVT_LEFT_DOWN);
    EXPECT_TRUE(view->HasCapture());
    display.CaptureMouse();
    display.ReleaseMouse();
    EXPECT_FALSE(view->HasCapture());
    display.CaptureMouse();
    EXPECT_TRUE(view->HasCapture());
    // The release ends the capture, after which CaptureMouse is refused once more.
    send(wxEVT_LEFT_UP);
    EXPECT_FALSE(view->HasCapture());
    EXPECT_THROW(display.CaptureMouse(), std::logic_error);

    // Leaving the application during a drag ends it once; without a drag
    // there is nothing to end.
    auto deactivate = [] {
        wxActivateEvent event(wxEVT_ACTIVATE_APP, false);
        wxTheApp->ProcessEvent(event);
    };
    recorder.events.clear();
    // The first deactivate comes before any press and records nothing. After the right press
    // ("down 2 0 0 0"), the next deactivate records "capture lost", and the one after that records
    // nothing.
    deactivate();
    send(wxEVT_RIGHT_DOWN);
    deactivate();
    deactivate();
    EXPECT_FALSE(view->HasCapture());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"down 2 0 0 0", "capture lost"}));
}

TEST_F(GLViewTest, OneTimerTicksItsListenerUntilStoppedOrReplaced)
{
    CGLView* view = MakeView();
    EventRecorder other;
    view->StartTimer(10, &recorder);
    EXPECT_TRUE(PumpUntil([&] { return recorder.events.size() >= 2; }));
    // A null listener changes nothing.
    view->StartTimer(10, nullptr);
    const std::size_t ticks = recorder.events.size();
    EXPECT_TRUE(PumpUntil([&] { return recorder.events.size() > ticks; }));
    // Starting again with another listener replaces the first one, which hears no further ticks.
    view->StartTimer(10, &other);
    const std::size_t replacedAt = recorder.events.size();
    EXPECT_TRUE(PumpUntil([&] { return other.events.size() >= 2; }));
    EXPECT_EQ(recorder.events.size(), replacedAt);
    view->StopTimer();
    // A second StopTimer in a row is accepted.
    view->StopTimer();
    const std::size_t stoppedAt = other.events.size();
    // 60 ms is several 10 ms periods, so a timer still running would have ticked.
    PumpFor(std::chrono::milliseconds(60));
    EXPECT_EQ(other.events.size(), stoppedAt);
}

TEST_F(GLViewTest, TextBoxesUseTheGuiFontOrASmallerEightPointOne)
{
    CGLView* view = MakeView();
    // A text box's height is its line count times its line height. A count of 0, as in the small
    // box, is still expected to give one line.
    std::shared_ptr<GLTextBox> gui = view->CreateTextBox(100, 2, false, 0);
    std::shared_ptr<GLTextBox> small = view->CreateTextBox(100, 0, true, 2);
    EXPECT_GT(small->GetLineHeight(), 8);
    EXPECT_LT(small->GetLineHeight(), gui->GetLineHeight());
    EXPECT_EQ(gui->GetHeight(), 2 * gui->GetLineHeight());
    EXPECT_EQ(small->GetHeight(), small->GetLineHeight());
    EXPECT_EQ(gui->GetWidth(), 100);

    // A wx font reaches Pango as the same face and size.
    auto lineHeight = [](const std::string& font) { return TextBoxRaster(100, 1, font, 96, 0).GetLineHeight(); };
    for (int points : {9, 20}) {
        const wxFont font(wxFontInfo(points).FaceName("Liberation Serif"));
        EXPECT_EQ(lineHeight(TextBoxFontsOf(font, 96).guiFont), lineHeight("Liberation Serif " + std::to_string(points)));
    }
}

TEST_F(GLViewTest, ARendererIsInitialisedInItsOwnWindowsContextWhicheverIsCurrent)
{
    // Lights up its context as the gene gallery does.
    struct LightingRenderer : ClearingRenderer
    {
        void Initialize() override
        {
            ClearingRenderer::Initialize();
            const float white[4] = {1, 1, 1, 1};
            glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        }
    };
    auto diffuseRed = [] {
        float diffuse[4] = {};
        glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        return diffuse[0];
    };
    // Both windows share one parent. The second is made current and given a dim light, so the
    // first's renderer is initialised while another context is current.
    CGLView* first = new CGLView(frame, "Data View", 0, 0, 16, 16, &statusBar);
    CGLView* second = new CGLView(frame, "Data View", 0, 0, 16, 16, &statusBar);
    ASSERT_TRUE(second->MakeCurrent());
    const float dim[4] = {0.7f, 0.7f, 0.7f, 1};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, dim);

    LightingRenderer lighting;
    first->SetRenderer(&lighting);
    ASSERT_TRUE(second->MakeCurrent());
    // Initialize must run in the first window's context, leaving 0.7 in the second and 1 in the
    // first.
    EXPECT_FLOAT_EQ(diffuseRed(), 0.7f) << "the other window's light is untouched";
    ASSERT_TRUE(first->MakeCurrent());
    EXPECT_FLOAT_EQ(diffuseRed(), 1.0f);

    // The local renderer is detached before the windows are destroyed; the test then waits until
    // the frame has no children.
    first->SetRenderer(nullptr);
    first->Destroy();
    second->Destroy();
    EXPECT_TRUE(PumpUntil([&] { return frame->GetChildren().empty(); }));
}

TEST_F(GLViewTest, AllWindowsShareOneObjectNamespaceWhileAnyIsOpen)
{
    auto makeView = [&] { return new CGLView(frame, "Data View", 0, 0, 16, 16, &statusBar); };
    CGLView* first = makeView();
    ASSERT_TRUE(first->MakeCurrent());
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char texel[4] = {1, 2, 3, 4};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    // glFinish lets the texture upload complete before the window that made it is destroyed.
    glFinish();

    // The window that made the namespace goes; one made afterwards still
    // sees what the first one made.
    CGLView* second = makeView();
    // The second window exists before the first goes, so a member of the group is open throughout.
    first->Destroy();
    EXPECT_TRUE(PumpUntil([&] { return frame->GetChildren().size() == 1; }));
    CGLView* third = makeView();
    for (CGLView* view : {second, third}) {
        ASSERT_TRUE(view->MakeCurrent());
        EXPECT_TRUE(glIsTexture(texture));
    }

    // Owners whose window has gone can still reach a context of the group,
    // until the last window closes.
    EXPECT_TRUE(MakeGLContextCurrent());
    second->Destroy();
    third->Destroy();
    EXPECT_TRUE(PumpUntil([&] { return frame->GetChildren().empty(); }));
    EXPECT_FALSE(MakeGLContextCurrent());
}

}
