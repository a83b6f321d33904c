#pragma once

#include <wx/eventfilter.h>

#include <vector>

class CMainFrame;
class wxWindow;

// The atlas windows in the order the user last used them. The toolkit keeps
// no stacking order of its own, so every activation of an atlas window, as
// the window system reports it, moves that window to the front.
class AtlasWindowOrder : public wxEventFilter
{
public:
    AtlasWindowOrder();
    ~AtlasWindowOrder() override;
    AtlasWindowOrder(const AtlasWindowOrder&) = delete;
    AtlasWindowOrder& operator=(const AtlasWindowOrder&) = delete;

    int FilterEvent(wxEvent& event) override;

    void BringToFront(CMainFrame* frame);
    // The atlas windows still open, the one used last first; windows that
    // were never activated follow, the newest first.
    std::vector<CMainFrame*> Frames() const;

private:
    // Front first; a window leaves when it is destroyed.
    std::vector<wxWindow*> activated;
};
