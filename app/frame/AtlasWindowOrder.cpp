/*
 * Orders the open atlas windows by last use. As an event filter it sees every event of the
 * application, moves an atlas window to the front when it is activated, and drops a window when it
 * is destroyed. Frames merges that order with the toolkit's list of top-level windows, leaving out
 * windows that are closing.
 */
#include "app/frame/AtlasWindowOrder.h"

#include "app/frame/CMainFrame.h"

#include <wx/app.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace {

bool IsOpen(const wxWindow* window)
{
    // A window queued for deletion by Destroy is still listed among top-level windows; this leaves
    // it out.
    return !window->IsBeingDeleted() && !wxPendingDelete.Member(const_cast<wxWindow*>(window));
}

}

AtlasWindowOrder::AtlasWindowOrder()
{
    wxEvtHandler::AddFilter(this);
}

AtlasWindowOrder::~AtlasWindowOrder()
{
    wxEvtHandler::RemoveFilter(this);
}

int AtlasWindowOrder::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    // Only activation counts; deactivation leaves the order unchanged.
    if (type == wxEVT_ACTIVATE && static_cast<wxActivateEvent&>(event).GetActive()) {
        if (auto* frame = dynamic_cast<CMainFrame*>(event.GetEventObject()))
            BringToFront(frame);
    } else if (type == wxEVT_DESTROY) {
        // The window is half destroyed by now: only its address is used.
        std::erase(activated, static_cast<wxWindow*>(event.GetEventObject()));
    }
    // Every event goes on to its usual handlers; the filter only watches.
    return Event_Skip;
}

void AtlasWindowOrder::BringToFront(CMainFrame* frame)
{
    wxWindow* window = frame;
    // Erasing before inserting keeps each window once in the list.
    std::erase(activated, window);
    activated.insert(activated.begin(), window);
}

std::vector<CMainFrame*> AtlasWindowOrder::Frames() const
{
    std::vector<CMainFrame*> open;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* frame = dynamic_cast<CMainFrame*>(window);
        if (frame && IsOpen(frame))
            open.push_back(frame);
    }
    // Reversing the toolkit's list puts newer windows first among those never activated.
    std::reverse(open.begin(), open.end());
    std::vector<CMainFrame*> ordered;
    for (wxWindow* window : activated) {
        // A window that was activated but is now closing is not in `open` and is skipped. Example:
        // A, B and C opened in that order with only B activated give B, C, A.
        auto found = std::find(open.begin(), open.end(), window);
        if (found != open.end()) {
            ordered.push_back(*found);
            open.erase(found);
        }
    }
    ordered.insert(ordered.end(), open.begin(), open.end());
    return ordered;
}
