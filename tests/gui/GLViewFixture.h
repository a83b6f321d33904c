#pragma once

#include "GuiTest.h"

#include "app/glwindow/CGLView.h"
#include "app/widgets/StatusTextSink.h"
#include "gl/GLRenderer.h"
#include "gl/KeyListener.h"
#include "gl/MouseListener.h"
#include "gl/TimerListener.h"

#include <functional>
#include <string>
#include <vector>

// Keeps every status text shown.
class RecordingStatusBar : public StatusTextSink
{
public:
    void ShowStatusText(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// Clears the frame to one colour over the viewport of the window's size and
// notes its calls; a fault text makes the call named by faultIn throw it.
class ClearingRenderer : public GLRenderer
{
public:
    void Initialize() override;
    void Render() override;
    void Resize(int width, int height) override;
    void SetActive(bool) override {}

    float red = 0.2f, green = 0.4f, blue = 0.6f;
    std::string faultIn;
    std::string fault;
    std::vector<std::string> calls;
};

// Notes every event of each kind as one line of text, without the time.
class EventRecorder : public MouseListener, public KeyListener, public TimerListener
{
public:
    bool MouseDown(int button, int x, int y, int modifiers, int time) override;
    bool MouseUp(int button, int x, int y, int modifiers, int time) override;
    bool MouseDoubleClick(int button, int x, int y, int modifiers, int time) override;
    bool MouseMove(int x, int y, int modifiers, int time) override;
    bool MouseLeave(int time) override;
    bool MouseWheel(int x, int y, int modifiers, int delta, int time) override;
    void MouseCaptureLost() override { events.push_back("capture lost"); }
    bool CharacterTyped(int character, int modifiers, int time) override;
    bool NavigationKeyPressed(int key, int modifiers, int time) override;
    void TimerTick() override;

    std::vector<std::string> events;
    std::vector<int> times;
    std::function<void()> onEvent;

private:
    bool Note(std::string text, int time);
};

// A real window in a shown frame, made as the view makes it: zero-sized,
// then laid out over the frame's client area.
class GLViewTest : public GuiTest
{
protected:
    void SetUp() override;

    CGLView* MakeView();
    // Until the window has painted once more with its renderer.
    bool PaintAndWait();

    wxFrame* frame = nullptr;
    RecordingStatusBar statusBar;
    ClearingRenderer renderer;
    EventRecorder recorder;
};
