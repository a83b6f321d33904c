/*
 * Gives each GUI test a fresh process state and closes every top-level window it leaves, and
 * offers four ways to run the shared event loop: until a condition holds, for a fixed time, over
 * what is queued now, or until nothing at all is left. SetUp points settings at the test's own
 * folder and installs the scripted message boxes and the recording clipboard. TearDown destroys
 * the windows, runs idle rounds so wx deletes them, drains the queues and resets process state
 * again. All pumping uses the loop that GuiTestEnvironment made active, so the environment's SetUp
 * must have run first. PressKey feeds key events straight into GTK's own dispatch.
 */
#include "GuiTest.h"

#include "GuiTestEnvironment.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>

void GuiTest::SetUp()
{
    // An ASSERT in SetUp returns from SetUp; a null wxTheApp means wx never started, and every
    // later step would use it.
    ASSERT_NE(wxTheApp, nullptr) << "wx did not start";
    // Settings are looked up under XDG_CONFIG_HOME, so pointing it at the temporary folder keeps
    // one test's settings out of the next test.
    environment.Set("XDG_CONFIG_HOME", settingsHome.Path().string());
    ResetProcessState();
    SetMessageBoxes(messageBoxes);
    SetClipboard(clipboard);
}

void GuiTest::TearDown()
{
    // Destroy only schedules deletion: a top-level window stays in wxTopLevelWindows until an idle
    // round deletes it, which is why the rounds below are needed.
    for (wxWindow* window : wxTopLevelWindows)
        window->Destroy();
    // Destroyed windows go at the next idle time.
    for (int round = 0; round < 10 && !wxTopLevelWindows.empty(); ++round)
        wxTheApp->ProcessIdle();
    // Handles what the deletions left queued before the process state is reset.
    PumpPending();
    ResetProcessState();
}

// The frame has no parent, so TearDown destroys it with the other top-level windows; a wait that
// times out records only a nonfatal failure, and the frame is still returned.
wxFrame* GuiTest::MakeShownFrame(wxSize clientSize)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Corvane 2 test");
    frame->SetClientSize(clientSize);
    frame->Show();
    EXPECT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen() && frame->GetClientSize() == clientSize; }));
    return frame;
}

// done() is asked before every round, so a condition that already holds returns true without
// pumping. Each round runs wx's posted events and then waits up to 5 ms for one native event. At
// the deadline done() is asked once more, so work done in the last round still counts.
bool GuiTest::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    wxEventLoopBase& loop = GuiTestEnvironment::GetEventLoop();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        wxTheApp->ProcessPendingEvents();
        loop.DispatchTimeout(5);
    }
    return true;
}

void GuiTest::PumpFor(std::chrono::milliseconds time)
{
    // Nothing to wait for, so the time always runs out.
    static_cast<void>(PumpUntil([] { return false; }, time));
}

// Posted events run first, then every native event already queued, then posted events again,
// because native handlers may post new ones. It never waits, so events the server has not sent yet
// are missed; Settle adds the round trip for those.
void GuiTest::PumpPending()
{
    wxEventLoopBase& loop = GuiTestEnvironment::GetEventLoop();
    wxTheApp->ProcessPendingEvents();
    while (loop.Pending())
        loop.Dispatch();
    wxTheApp->ProcessPendingEvents();
}

// The default caller argument is filled in at the call site, so a timeout is reported at the
// test's line and not here.
void GuiTest::Settle(std::chrono::milliseconds limit, std::source_location caller)
{
    wxEventLoopBase& loop = GuiTestEnvironment::GetEventLoop();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The round trip brings every event the server made for what was
        // asked before it.
        gdk_display_sync(gdk_display_get_default());
        PumpPending();
        // Idle handlers can post events or schedule deletions, so the emptiness checks below come
        // after them.
        const bool wantsMoreIdle = wxTheApp->ProcessIdle();
        if (!wantsMoreIdle && !loop.Pending() && !wxTheApp->HasPendingEvents() && wxPendingDelete.IsEmpty())
            return;
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE_AT(caller.file_name(), static_cast<int>(caller.line()))
                << "the event loop still had work after " << limit.count() << " ms";
            return;
        }
        loop.DispatchTimeout(1);
    }
}

// Sends a press and then a release to the widget's GdkWindow. The window gets an extra reference
// because gdk_event_free releases the one the event holds. The events go through gtk_main_do_event
// at once and never pass through the server.
void PressKey(wxWindow* window, unsigned keyValue, unsigned modifiers)
{
    GdkWindow* target = gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()));
    GdkDisplay* display = gdk_window_get_display(target);
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(target));
        event->key.send_event = TRUE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.state = modifiers;
        event->key.keyval = keyValue;
        GdkKeymapKey* keys = nullptr;
        gint count = 0;
        // The keycode and group come from the first keymap entry for the key value; a key value
        // with no entry keeps the event's zero keycode.
        if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyValue, &keys, &count)) {
            event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
            event->key.group = static_cast<guint8>(keys[0].group);
            g_free(keys);
        }
        // The event carries the default seat's keyboard as its device, as key events from the
        // server do.
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
}
