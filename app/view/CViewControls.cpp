/*
 * Builds the image-opacity bar as a panel that keeps a slider and the model's image alpha in step
 * both ways. Every listed scroll event writes the alpha for the slider's position into the model.
 * UpdateOpacitySlider moves the slider to the model's alpha. The changing flag, held by a
 * ScopedFlag while the bar writes, makes UpdateOpacitySlider ignore any call made during that
 * write, so the slider is not moved under the user's drag.
 */
#include "app/view/CViewControls.h"

#include "app/view/ViewBarPositions.h"
#include "app/widgets/GuardedHandler.h"
#include "app/widgets/ScopedFlag.h"
#include "data/BrainExpressionModel.h"

#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

namespace {

constexpr int kSliderId = 1001;
// The bar's size and margin in dialog units.
const wxSize kBarSize(431, 46);
constexpr int kMargin = 7;

// Every move sets the alpha, the end of a drag included.
const wxEventTypeTag<wxScrollEvent> kScrollEvents[] = {
    wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_TOP,
    wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED
};

}

CViewControls::CViewControls(wxWindow* parent, ModelSource model)
    : wxPanel(parent, wxID_ANY), model(std::move(model))
{
    // Dialog units scale with the font, so the bar and its margins grow with the system font size.
    const wxSize size = ConvertDialogToPixels(kBarSize);
    SetSize(size);
    slider = new wxSlider(this, kSliderId, 0, 0, kOpacitySliderMaximum, wxDefaultPosition, wxDefaultSize,
                          wxSL_HORIZONTAL | wxSL_AUTOTICKS);
    slider->SetTickFreq(kOpacitySliderTickStep);

    const int margin = ConvertDialogToPixels(wxSize(kMargin, 0)).x;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Image"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, margin);
    row->Add(slider, 1, wxALIGN_CENTER_VERTICAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Heat Mask"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, margin);
    // The layout gives the bar the height it asks for.
    row->SetMinSize(size);
    SetSizer(row);
    Layout();

    // Every listed scroll event type gets the same handler, guarded so no exception leaves it.
    for (const auto& type : kScrollEvents)
        slider->Bind(type, [this](wxScrollEvent&) { RunGuardedHandler([this] { OnSliderMoved(); }); });
    // The slider starts at the model's current alpha, or at 0 without a model.
    UpdateOpacitySlider();
}

void CViewControls::UpdateOpacitySlider()
{
    BrainExpressionModel* current = model();
    if (changing || !current)
        return;
    slider->SetValue(OpacitySliderPosition(current->GetImageAlpha()));
}

void CViewControls::OnSliderMoved()
{
    BrainExpressionModel* current = model();
    if (!current)
        return;
    // changing stays set until this function returns, which covers any UpdateOpacitySlider call
    // made from inside SetImageAlpha.
    ScopedFlag whileChanging(changing);
    current->SetImageAlpha(ImageAlphaAt(slider->GetValue()), true);
}
