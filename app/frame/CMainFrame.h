#pragma once

#include "app/docview/DocumentFrame.h"
#include "app/frame/AcceleratorTable.h"
#include "app/frame/WindowPlacement.h"
#include "app/widgets/StatusTextSink.h"

#include <wx/frame.h>

#include <string>

class wxBitmapButton;
class wxButton;
class wxCloseEvent;
class wxCommandEvent;
class wxGauge;
class wxKeyEvent;
class wxSizeEvent;
class wxTextCtrl;
class wxUpdateUIEvent;

// The top-level window of one atlas window: a menu bar whose items show
// their prompts in the status bar, a tool bar with the search field, a
// status bar with a progress bar and a Stop button, and the view of its
// document in between. It opens where the last main window closed,
// keeps a minimum size and can fill the screen.
class CMainFrame : public wxFrame, public DocumentFrame, public StatusTextSink
{
public:
    static constexpr int kSearchFieldId = 1020;
    static constexpr int kSearchCommand = 1;
    static constexpr int kProgressId = 999;
    static constexpr int kStopCommand = 1046;
    static constexpr int kMinimumWidth = 1000;
    static constexpr int kMinimumHeight = 640;

    // Hidden until shown. The first frame becomes the application's main
    // window.
    CMainFrame();
    ~CMainFrame() override;

    // Full screen hides the tool bar and the status bar; the placement of a
    // window closed in full screen is not stored.
    void ToggleFullScreen();

    // The search field's text; empty without one.
    void GetSearchText(std::string& out) const;
    // The status bar's message field; the text is UTF-8.
    using wxFrame::SetStatusText;
    void SetStatusText(const std::string& text);
    // Where the OpenGL window reports its errors: the message field.
    void ShowStatusText(const std::string& text) override { SetStatusText(text); }
    // Shows the progress bar at a percentage (0 to 100).
    void ShowProgress(int percent);
    void HideProgress();
    // The Stop button runs command 1046 when pressed.
    void ShowStopButton(bool show);

    // The keys that run commands; the search field's editing keys reach the
    // field whatever this table says.
    void SetAccelerators(AcceleratorTable table);

    void OnDocumentTitleChanged(const std::string& documentTitle) override;
    void ShowFrame() override;
    void DestroyFrame() override;

private:
    void CreateToolBarAndSearchField();
    void CreateStatusBarControls();
    void PlaceStatusBarControls();
    void RememberNormalRect();
    // The window without the window manager's decorations, whose size the
    // toolkit learns only after the window is shown: the size that is
    // stored and restored, so a window opens as large as it closed. Menu,
    // tool and status bars count in.
    wxSize InnerSize() const;
    WindowShowState CurrentShowState() const;

    void OnCharHook(wxKeyEvent& event);
    void OnCommandEvent(wxCommandEvent& event);
    void OnUpdateUIEvent(wxUpdateUIEvent& event);
    void OnClose(wxCloseEvent& event);

    wxTextCtrl* searchField = nullptr;
    wxButton* searchButton = nullptr;
    wxGauge* progress = nullptr;
    wxBitmapButton* stopButton = nullptr;
    AcceleratorTable accelerators;
    // Where the window is when neither maximised, minimised nor full screen.
    WindowRect normalRect;
};
