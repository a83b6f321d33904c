#include "app/frame/CMainFrame.h"

#include "app/docview/CommandState.h"
#include "app/docview/Document.h"
#include "app/frame/MainMenu.h"
#include "app/frame/ToolBarPixelArt.h"
#include "app/widgets/GuardedHandler.h"
#include "app/widgets/PixelArtBitmap.h"

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>

namespace {

struct ToolButton
{
    int command;
    const char* shortHelp;
    const char* longHelp;
    wxItemKind kind;
};

constexpr int kGap = 0;

// In tool-bar order; a zero command is a gap. Check tools show their
// command's check mark.
const ToolButton kToolButtons[] = {
    {57601, "Open data file", "Open a data file", wxITEM_NORMAL},
    {32815, "Close data set", "Close the selected data sets", wxITEM_NORMAL},
    {kGap, nullptr, nullptr, wxITEM_SEPARATOR},
    {32799, "View rotation tool", "View rotation tool", wxITEM_CHECK},
    {32800, "View panning tool", "View panning tool", wxITEM_CHECK},
    {32801, "Selection tool", "Selection tool", wxITEM_CHECK},
    {kGap, nullptr, nullptr, wxITEM_SEPARATOR},
    {32804, "Sagittal sections", "Show or hide the sagittal sections", wxITEM_CHECK},
    {32802, "Coronal sections", "Show or hide the coronal sections", wxITEM_CHECK},
    {32803, "Horizontal sections", "Show or hide the horizontal sections", wxITEM_CHECK},
    {kGap, nullptr, nullptr, wxITEM_SEPARATOR},
    {32825, "Center on selection", "Center the view on the selection", wxITEM_NORMAL},
    {kGap, nullptr, nullptr, wxITEM_SEPARATOR},
    {32807, "Adjust clipping planes", "Adjust clipping planes", wxITEM_CHECK},
    {32805, "Expanded view", "Toggle the ontology and gene lists", wxITEM_CHECK},
};

// The status bar: the message, the progress bar's part, the Stop button's.
constexpr int kStatusFieldWidths[] = {-1, 200, 20};
constexpr int kProgressField = 1;
constexpr int kStopField = 2;

class UpdateEventState : public CommandState
{
public:
    explicit UpdateEventState(wxUpdateUIEvent& updateEvent)
        : event(updateEvent)
    {
    }
    void Enable(bool enabled) override { event.Enable(enabled); }
    void SetCheck(bool checked) override { event.Check(checked); }

private:
    wxUpdateUIEvent& event;
};

WindowRect ToWindowRect(const wxRect& rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

ScreenGeometry PrimaryScreenGeometry()
{
    wxDisplay display;
    ScreenGeometry geometry;
    geometry.screen = ToWindowRect(display.GetGeometry());
    geometry.workArea = ToWindowRect(display.GetClientArea());
    const int iconWidth = wxSystemSettings::GetMetric(wxSYS_ICON_X);
    const int iconHeight = wxSystemSettings::GetMetric(wxSYS_ICON_Y);
    if (iconWidth > 0)
        geometry.iconWidth = iconWidth;
    if (iconHeight > 0)
        geometry.iconHeight = iconHeight;
    return geometry;
}

wxBitmap ImageOf(int id)
{
    const IconPixelArt* art = FindToolBarPixelArt(id);
    return art ? BitmapFromPixelArt(*art) : wxBitmap();
}

}

CMainFrame::CMainFrame()
{
    const std::optional<WindowPlacement> placement = LoadMainWindowPlacement(PrimaryScreenGeometry());
    wxPoint position = wxDefaultPosition;
    wxSize size = wxDefaultSize;
    if (placement) {
        position = wxPoint(placement->normal.x, placement->normal.y);
        size = wxSize(placement->normal.width, placement->normal.height);
    }
    Create(nullptr, wxID_ANY, wxString::FromUTF8(ComposeTitle(std::string())), position, wxDefaultSize);
    SetSizeHints(kMinimumWidth, kMinimumHeight);
    // Before the bars exist the client area is the whole window inside the
    // window manager's frame, and a client size set before the toolkit
    // learns the frame's size is kept when it does.
    if (placement)
        SetClientSize(size);
    else
        SetSize(wxSize(kMinimumWidth, kMinimumHeight));
    RememberNormalRect();
    if (placement && placement->show == WindowShowState::Maximized)
        Maximize();
    else if (placement && placement->show == WindowShowState::Minimized)
        Iconize();

    CreateToolBarAndSearchField();
    CreateStatusBarControls();
    // The char hook runs the shortcuts and keeps the search field's editing
    // keys for the field. The focused control has a key before the toolkit
    // tries the menus' shortcuts, so those run only while no control has the
    // focus, where no char hook comes.
    SetMenuBar(CreateMainMenuBar());
    SetAccelerators(MainAccelerators());

    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
    Bind(wxEVT_MENU, &CMainFrame::OnCommandEvent, this);
    Bind(wxEVT_BUTTON, &CMainFrame::OnCommandEvent, this, kSearchCommand);
    Bind(wxEVT_BUTTON, &CMainFrame::OnCommandEvent, this, kStopCommand);
    Bind(wxEVT_TEXT_ENTER, &CMainFrame::OnCommandEvent, this, kSearchFieldId);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateUIEvent, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        RunGuardedHandler([this] { RememberNormalRect(); });
        event.Skip();
    });
    Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
        RunGuardedHandler([this] { RememberNormalRect(); });
        event.Skip();
    });

    wxApp* application = wxTheApp;
    if (application && (!application->GetTopWindow() || application->GetTopWindow() == this))
        application->SetTopWindow(this);
}

CMainFrame::~CMainFrame()
{
    // The view goes while its document still exists.
    DestroyChildren();
}

void CMainFrame::CreateToolBarAndSearchField()
{
    wxToolBar* toolBar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);
    toolBar->SetToolBitmapSize(wxSize(IconSize, IconSize));
    for (const ToolButton& button : kToolButtons) {
        if (button.kind == wxITEM_SEPARATOR) {
            toolBar->AddSeparator();
            continue;
        }
        wxToolBarToolBase* tool = toolBar->AddTool(button.command, wxString(), ImageOf(button.command),
                                                   button.shortHelp, button.kind);
        tool->SetLongHelp(button.longHelp);
    }
    toolBar->AddSeparator();
    searchField = new wxTextCtrl(toolBar, kSearchFieldId, wxString(), wxDefaultPosition,
                                 wxSize(toolBar->ConvertDialogToPixels(wxSize(100, 0)).x, -1), wxTE_PROCESS_ENTER);
    toolBar->AddControl(searchField);
    searchButton = new wxButton(toolBar, kSearchCommand, "Search");
    toolBar->AddControl(searchButton);
    toolBar->Realize();
}

void CMainFrame::CreateStatusBarControls()
{
    wxStatusBar* statusBar = CreateStatusBar(static_cast<int>(std::size(kStatusFieldWidths)));
    statusBar->SetStatusWidths(static_cast<int>(std::size(kStatusFieldWidths)), kStatusFieldWidths);

    progress = new wxGauge(statusBar, kProgressId, 100, wxDefaultPosition, wxDefaultSize,
                           wxGA_HORIZONTAL | wxGA_SMOOTH);
    progress->Hide();
    stopButton = new wxBitmapButton(statusBar, kStopCommand, ImageOf(kStopIconId), wxDefaultPosition,
                                    wxDefaultSize, wxBORDER_NONE | wxBU_EXACTFIT);
    stopButton->SetToolTip("Stop");
    stopButton->Hide();
    // A new window has nothing to download yet.
    SetStatusText(std::string("Ready"));

    statusBar->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        RunGuardedHandler([this] { PlaceStatusBarControls(); });
        event.Skip();
    });
    PlaceStatusBarControls();
}

void CMainFrame::PlaceStatusBarControls()
{
    wxStatusBar* statusBar = GetStatusBar();
    if (!statusBar || !progress || !stopButton)
        return;
    wxRect part;
    if (statusBar->GetFieldRect(kProgressField, part))
        progress->SetSize(part.Deflate(1));
    if (statusBar->GetFieldRect(kStopField, part))
        stopButton->SetSize(part.Deflate(1));
}

void CMainFrame::RememberNormalRect()
{
    if (!IsMaximized() && !IsIconized() && !IsFullScreen())
        normalRect = ToWindowRect(wxRect(GetPosition(), InnerSize()));
}

// The stored size is the window inside the window manager's frame, as
// stored files have it. The toolkit's public sizes take the frame in
// (GetSize, GetRect) or leave the menu, tool and status bars out
// (GetClientSize, whose sum with the bars' sizes lags while they are first
// laid out), and GTK's own size of the window lags a resize the toolkit has
// asked for: the size inside the frame is the toolkit's own measure, used
// here alone.
wxSize CMainFrame::InnerSize() const
{
    int width = 0;
    int height = 0;
    GTKDoGetSize(&width, &height);
    return {width, height};
}

WindowShowState CMainFrame::CurrentShowState() const
{
    if (IsIconized())
        return WindowShowState::Minimized;
    if (IsMaximized())
        return WindowShowState::Maximized;
    return WindowShowState::Normal;
}

void CMainFrame::ToggleFullScreen()
{
    ShowFullScreen(!IsFullScreen(), wxFULLSCREEN_ALL);
}

void CMainFrame::GetSearchText(std::string& out) const
{
    out.clear();
    if (searchField)
        out = searchField->GetValue().utf8_string();
}

void CMainFrame::SetStatusText(const std::string& text)
{
    if (GetStatusBar())
        wxFrame::SetStatusText(wxString::FromUTF8(text), 0);
}

void CMainFrame::ShowProgress(int percent)
{
    progress->Show();
    progress->SetValue(std::clamp(percent, 0, 100));
    progress->Refresh();
    progress->Update();
}

void CMainFrame::HideProgress()
{
    progress->Hide();
}

void CMainFrame::ShowStopButton(bool show)
{
    stopButton->Show(show);
}

void CMainFrame::SetAccelerators(AcceleratorTable table)
{
    accelerators = std::move(table);
}

void CMainFrame::OnDocumentTitleChanged(const std::string& documentTitle)
{
    SetTitle(wxString::FromUTF8(ComposeTitle(documentTitle)));
}

void CMainFrame::ShowFrame()
{
    Show();
}

void CMainFrame::DestroyFrame()
{
    Destroy();
}

void CMainFrame::OnCharHook(wxKeyEvent& event)
{
    RunGuardedHandler([&] {
        const KeyPress key{event.GetKeyCode(), event.ControlDown(), event.ShiftDown(), event.AltDown()};
        // The view's own fields take their editing keys through the view's
        // Edit commands, which act on their text.
        if (searchField && searchField->HasFocus() && KeyGoesToTextField(key)) {
            event.Skip();
            return;
        }
        if (std::optional<int> command = accelerators.FindCommand(key)) {
            GetCommandRoute().Run(*command);
            return;
        }
        event.Skip();
    });
}

void CMainFrame::OnCommandEvent(wxCommandEvent& event)
{
    RunGuardedHandler([&] {
        const int command = event.GetId() == kSearchFieldId ? kSearchCommand : event.GetId();
        if (!GetCommandRoute().Run(command))
            event.Skip();
    });
}

void CMainFrame::OnUpdateUIEvent(wxUpdateUIEvent& event)
{
    RunGuardedHandler([&] {
        // Menu items, tools and the two command buttons carry commands;
        // every other control keeps its own state. The search field sits in
        // the tool bar as a tool of its own id: disabling that tool would
        // make the field insensitive on GTK.
        wxObject* source = event.GetEventObject();
        const bool isCommand = event.GetId() > 0 && event.GetId() != kSearchFieldId &&
                               (dynamic_cast<wxMenu*>(source) || dynamic_cast<wxToolBar*>(source) ||
                                source == searchButton || source == stopButton);
        if (!isCommand) {
            event.Skip();
            return;
        }
        UpdateEventState state(event);
        GetCommandRoute().Update(event.GetId(), state);
    });
}

void CMainFrame::OnClose(wxCloseEvent&)
{
    RunGuardedHandler([this] {
        if (!IsFullScreen())
            SaveMainWindowPlacement({normalRect, CurrentShowState()}, PrimaryScreenGeometry());
        if (Document* document = GetActiveDocument())
            document->OnCloseDocument();
    });
    Destroy();
}
