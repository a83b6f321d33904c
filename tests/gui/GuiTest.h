#pragma once

#include "support/ProcessState.h"
#include "support/RecordingDesktop.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <source_location>

#include <wx/frame.h>

// A test with real windows on the program's X server. Message boxes go to a
// scripted backend, bitmaps to a recording clipboard and settings to a
// folder of the test's own; every top-level window still open is destroyed
// when the test ends.
class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A plain frame with the given client size, shown, once the server has
    // mapped it.
    wxFrame* MakeShownFrame(wxSize clientSize = wxSize(320, 240));

    // How long a wait may take before it fails: a window's first software
    // frames and real transfers take long on a loaded machine (a link's data
    // set took past 20 s to load beside a parallel build, and a settle after
    // a second atlas's window opened took 61 s beside builds at four times
    // the cores), and a wait that succeeds ends as soon as it can.
    static constexpr std::chrono::seconds kPatience{120};

    // Runs the event loop until done() holds or the time is up; done()'s
    // last answer, which the caller must look at: a wait that ran out leaves
    // what follows looking at a half-done state.
    [[nodiscard]] bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kPatience);
    // Runs the event loop for the whole time, for what may come within it.
    void PumpFor(std::chrono::milliseconds time);
    // Handles what the server and wx have queued now.
    void PumpPending();
    // Waits until every request sent to the server so far (simulated input
    // among them) has been answered and its events, wx's posted events, idle
    // handlers and deferred deletions have all run: a round that finds
    // nothing left to do. One that does not get there within the limit fails
    // the test at the caller's line: what follows would look at a half-done
    // state.
    void Settle(std::chrono::milliseconds limit = kPatience,
                std::source_location caller = std::source_location::current());

    TemporaryFolder settingsHome;
    ScopedEnvironment environment;
    std::shared_ptr<ScriptedMessageBoxes> messageBoxes = std::make_shared<ScriptedMessageBoxes>();
    std::shared_ptr<RecordingClipboard> clipboard = std::make_shared<RecordingClipboard>();
};

// A key (a GDK key value, with GDK modifier bits) as the X server delivers
// it to the window, through the toolkit's own key handling.
void PressKey(wxWindow* window, unsigned keyValue, unsigned modifiers);
