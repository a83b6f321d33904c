#pragma once

#include "app/frame/AtlasWindowOrder.h"

#include <wx/event.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CCorvaneDoc;
class CMainFrame;
class DocumentTemplate;

// The program's atlas windows: finds the window of an atlas or opens one,
// and runs zeph links in them. Links and windows are handled on the GUI
// thread only; a link that arrives on another thread waits for it.
class AtlasWindows : public wxEvtHandler
{
public:
    // The template makes every window and must outlive this object;
    // `downloadAtlases` runs when the user accepts to download an atlas that
    // a link needs.
    AtlasWindows(DocumentTemplate& windows, std::function<void()> downloadAtlases);

    // Runs a zeph link; its errors are shown and end only this link.
    void OpenUrl(const std::u16string& url);
    // The window of an atlas (-1: a window without one) brought to the front
    // as the main window, or a new window for it; null when none could be
    // made.
    CCorvaneDoc* ActivateAtlasWindow(int atlasId);
    // A new window for an atlas (0: the user's choice among several, -1:
    // none); null, with the window gone, when it cannot be made.
    CCorvaneDoc* OpenAtlasWindow(int atlasId);
    // Every window's model redraws what it shows.
    void RefreshAllViews();
    // Shows the main window, or opens a window when there is none.
    void ShowMainWindow();

    // The open atlas windows, the one used last first.
    std::vector<CMainFrame*> Frames() const { return order.Frames(); }

private:
    // Names the link's atlas in `atlasName` once it is found.
    void RunLink(const std::string& link, std::optional<std::string>& atlasName);
    void OfferDownload(unsigned atlasId);

    DocumentTemplate& windows;
    std::function<void()> downloadAtlases;
    AtlasWindowOrder order;
};
