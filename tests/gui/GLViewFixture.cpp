/*
 * Test helpers for the OpenGL view: a renderer that records its calls and clears to a set colour,
 * an event recorder that turns each mouse, key and timer event into a line of text, and a fixture
 * that makes the view in a shown 64 by 48 frame. PaintAndWait counts the renderer's Render calls
 * to tell when a new paint has happened.
 */
#include "GLViewFixture.h"

#include "XWindowGeometry.h"

#include "core/UserPreferences.h"

#include <GL/glew.h>

#include <algorithm>
#include <stdexcept>

void ClearingRenderer::Initialize()
{
    // The call is recorded before any fault is thrown, so calls includes the one that failed.
    calls.push_back("Initialize");
    if (faultIn == "Initialize")
        throw std::runtime_error(fault);
}

void ClearingRenderer::Render()
{
    calls.push_back("Render");
    if (faultIn == "Render")
        throw std::runtime_error(fault);
    // Clears depth too, using the colour fields as they are at the time of the call.
    glClearColor(red, green, blue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ClearingRenderer::Resize(int width, int height)
{
    calls.push_back("Resize " + std::to_string(width) + " " + std::to_string(height));
    if (faultIn == "Resize")
        throw std::runtime_error(fault);
    // As every renderer does; it is also what tells Mesa the window's new
    // size.
    glViewport(0, 0, width, height);
}

// Texts and times grow in parallel, one entry each per event; onEvent runs after both are stored,
// so it sees the new event. Every handler reports the event as handled.
bool EventRecorder::Note(std::string text, int time)
{
    events.push_back(std::move(text));
    times.push_back(time);
    if (onEvent)
        onEvent();
    return true;
}

bool EventRecorder::MouseDown(int button, int x, int y, int modifiers, int time)
{
    return Note("down " + std::to_string(button) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string(modifiers),
                time);
}

bool EventRecorder::MouseUp(int button, int x, int y, int modifiers, int time)
{
    return Note("up " + std::to_string(button) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string(modifiers),
                time);
}

bool EventRecorder::MouseDoubleClick(int button, int x, int y, int modifiers, int time)
{
    return Note("double " + std::to_string(button) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string(modifiers),
                time);
}

bool EventRecorder::MouseMove(int x, int y, int modifiers, int time)
{
    return Note("move " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(modifiers), time);
}

bool EventRecorder::MouseLeave(int time)
{
    return Note("leave", time);
}

bool EventRecorder::MouseWheel(int x, int y, int modifiers, int delta, int time)
{
    return Note("wheel " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(modifiers) + " " +
                    std::to_string(delta),
                time);
}

bool EventRecorder::CharacterTyped(int character, int modifiers, int time)
{
    return Note("char " + std::to_string(character) + " " + std::to_string(modifiers), time);
}

bool EventRecorder::NavigationKeyPressed(int key, int modifiers, int time)
{
    return Note("key " + std::to_string(key) + " " + std::to_string(modifiers), time);
}

void EventRecorder::TimerTick()
{
    // Ticks carry no time, so 0 is stored.
    Note("tick", 0);
}

void GLViewTest::SetUp()
{
    GuiTest::SetUp();
    // A multisample format is not examined for speed, so the software
    // display asks nothing.
    UserPreferences::Instance()->SetMultisample(4);
    frame = MakeShownFrame(wxSize(64, 48));
}

CGLView* GLViewTest::MakeView()
{
    // Made with zero position and size; the frame's Layout below sizes it.
    auto* view = new CGLView(frame, "Data View", 0, 0, 0, 0, &statusBar);
    // A frame's only child fills its client area.
    frame->Layout();
    // Waits until the X window itself, not only the wx window, has the frame's client size.
    EXPECT_TRUE(PumpUntil([&] { return view->IsShownOnScreen() && XWindowSize(view->GetXWindow()) == frame->GetClientSize(); }));
    return view;
}

bool GLViewTest::PaintAndWait()
{
    // Counts the recorded "Render" entries; a paint is seen when the count grows past the value
    // taken before the refresh.
    const auto renders = [&] { return std::count(renderer.calls.begin(), renderer.calls.end(), "Render"); };
    const auto before = renders();
    // Refresh(false) repaints without erasing the background; the frame's first child is the view
    // MakeView made.
    frame->GetChildren().front()->Refresh(false);
    return PumpUntil([&] { return renders() > before; });
}
