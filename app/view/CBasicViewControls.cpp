/*
 * A zoom bar: a wxSlider and a right-aligned label near the bar's right edge, placed again on
 * every resize. A slider move clamps the event's position, writes it back and hands it to the
 * model as the zoom while the changing flag is set. UpdateZoom copies the model's zoom onto the
 * slider, but does nothing while that flag is set, so a change the bar made itself is not echoed
 * back.
 */
#include "app/view/CBasicViewControls.h"

#include "app/view/ViewBarPositions.h"
#include "app/widgets/CompactSlider.h"
#include "app/widgets/GuardedHandler.h"
#include "app/widgets/ScopedFlag.h"
#include "data/BrainExpressionModel.h"

#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

constexpr int kSliderId = 2000;
constexpr int kSliderWidth = 200;
constexpr int kSliderHeight = 22;
// From the bar's right edge to the slider's left edge, and to the label's
// right edge.
constexpr int kSliderInset = 205;
// The slider starts 205 pixels from the right edge and is 200 wide, so it ends 5 short of it; the
// label's right edge sits 3 pixels left of the slider.
constexpr int kLabelInset = 208;

// The slider's moves that set the zoom. The end of a move sets nothing: the
// zoom has followed every step already.
const wxEventTypeTag<wxScrollEvent> kMoveEvents[] = {
    wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_TOP,
    wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE
};

}

CBasicViewControls::CBasicViewControls(ModelSource model)
    : model(std::move(model))
{
}

bool CBasicViewControls::Create(wxWindow* parent, const std::string& name, int x, int y, int width, int height,
                                const wxFont& labelFont)
{
    // Called before wxWindow::Create, so the window is created hidden rather than shown and hidden
    // again.
    Hide();
    if (!wxWindow::Create(parent, wxID_ANY, wxPoint(x, y), wxSize(width, height), wxCLIP_SIBLINGS,
                          wxString::FromUTF8(name)))
        return false;
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));

    slider = new wxSlider(this, kSliderId, kZoomSliderStart, kZoomSliderMinimum, kZoomSliderMaximum,
                          wxDefaultPosition, wxSize(kSliderWidth, kSliderHeight), wxSL_HORIZONTAL);
    MakeSliderCompact(*slider);
    label = new wxStaticText(this, wxID_ANY, "Zoom", wxDefaultPosition, wxDefaultSize,
                             wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    if (labelFont.IsOk())
        label->SetFont(labelFont);
    label->SetSize(label->GetTextExtent(label->GetLabel()));

    for (const auto& type : kMoveEvents)
        slider->Bind(type, [this](wxScrollEvent& event) {
            RunGuardedHandler([&] { OnSliderMoved(event.GetPosition()); });
        });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        RunGuardedHandler([this] { PlaceChildren(); });
        event.Skip();
    });
    PlaceChildren();
    return true;
}

void CBasicViewControls::UpdateZoom()
{
    BrainExpressionModel* current = model();
    if (changing || !slider || !current)
        return;
    slider->SetValue(ZoomSliderPosition(current->GetZoom()));
}

void CBasicViewControls::PlaceChildren()
{
    const wxSize client = GetClientSize();
    // For a 600 by 25 client area, the slider lands at x 395 and y 1 (12 minus 11).
    slider->SetSize(client.x - kSliderInset, client.y / 2 - kSliderHeight / 2, kSliderWidth, kSliderHeight);
    const wxSize labelSize = label->GetSize();
    label->Move(client.x - kLabelInset - labelSize.x, client.y / 2 - labelSize.y / 2);
}

void CBasicViewControls::OnSliderMoved(int carriedPosition)
{
    // The toolkit has moved the slider by the line, page or drag already;
    // the event carries where it stands.
    const int position = std::clamp(carriedPosition, slider->GetMin(), slider->GetMax());
    // A carried position of 300 against a maximum of 250 leaves the slider at 250, the same value
    // the model gets.
    slider->SetValue(position);
    BrainExpressionModel* current = model();
    if (!current)
        return;
    ScopedFlag whileChanging(changing);
    current->SetZoom(static_cast<float>(position), true);
}
