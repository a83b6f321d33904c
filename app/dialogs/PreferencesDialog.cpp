/*
 * Builds the preferences dialog from the values ReadPreferencesChoices gives, in one column. The
 * column holds four check boxes, a multisample choice with an explanatory note, an animation speed
 * slider, and OK and Cancel buttons. Only OK writes anything back: OnOk reads each control into a
 * PreferencesChoices and hands it to StorePreferencesChoices. Cancel closes through the dialog's
 * default handling and leaves the preferences as they were.
 */
#include "app/dialogs/PreferencesDialog.h"

#include "app/dialogs/PreferencesChoices.h"
#include "app/widgets/GuardedHandler.h"

#include "core/UserPreferences.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

namespace {

constexpr int kAutomaticVersionCheckId = 1003;
constexpr int kAutoRotateViewId = 1002;
constexpr int kFasterDrawingId = 1026;
constexpr int kVerticalSyncId = 1027;
constexpr int kMultisampleId = 1025;
constexpr int kAnimationSpeedId = 1031;

constexpr const char* kMultisampleNote =
    "The 3D rendering will appear smoother with multisampling enabled. Higher levels of multisampling will make the "
    "rendering smoother but may also be increasingly slower.\n\nYou must quit and relaunch Corvane for this setting "
    "to take effect.";

} // namespace

PreferencesDialog::PreferencesDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Preferences")
{
    const UserPreferences& preferences = *UserPreferences::Instance();
    const PreferencesChoices choices = ReadPreferencesChoices(preferences);
    const int border = FromDIP(8);

    auto* layout = new wxBoxSizer(wxVERTICAL);
    automaticVersionCheck = AddCheckBox(layout, kAutomaticVersionCheckId, "&Automatically check for updates",
                                        choices.automaticVersionCheck);
    autoRotateView = AddCheckBox(layout, kAutoRotateViewId,
                                 "Automatically animate &rotation when mouse is dragged and released",
                                 choices.autoRotateView);
    fasterLowerQualityExpressorDrawing = AddCheckBox(layout, kFasterDrawingId, "&Draw faster but at lower quality",
                                                     choices.fasterLowerQualityExpressorDrawing);
    verticalSync = AddCheckBox(layout, kVerticalSyncId, "&Synchronize drawing with the monitor's vertical refresh",
                               choices.verticalSync);

    auto* multisampleRow = new wxBoxSizer(wxHORIZONTAL);
    multisampleRow->Add(new wxStaticText(this, wxID_ANY, "Multisample"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, border);
    multisample = new wxChoice(this, kMultisampleId);
    // The items are rebuilt from the same largest count that ReadPreferencesChoices used, so the
    // item it chose matches a row here.
    for (const std::string& item : MultisampleItems(preferences.GetMaxMultisample()))
        multisample->Append(wxString::FromUTF8(item));
    // An item of -1 leaves the choice empty; unless the user picks one, OnOk then stores 0
    // samples.
    multisample->SetSelection(choices.multisampleItem);
    multisampleRow->Add(multisample, 0, wxALIGN_CENTER_VERTICAL);
    layout->Add(multisampleRow, 0, wxLEFT | wxRIGHT | wxTOP, border);
    auto* note = new wxStaticText(this, wxID_ANY, kMultisampleNote);
    // Wraps the note at 240 dialog units, so its width follows the dialog font rather than fixed
    // pixels.
    note->Wrap(ConvertDialogToPixels(wxSize(240, 0)).GetWidth());
    layout->Add(note, 0, wxALL, border);

    layout->Add(new wxStaticText(this, wxID_ANY, "Bookmark Animation Speed"), 0, wxLEFT | wxRIGHT, border);
    auto* sliderRow = new wxBoxSizer(wxHORIZONTAL);
    sliderRow->Add(new wxStaticText(this, wxID_ANY, "Slow"), 0, wxALIGN_CENTER_VERTICAL);
    // Position 0 at the left is the slowest animation and 10 at the right is instant, matching the
    // Slow and Instant labels.
    animationSpeed = new wxSlider(this, kAnimationSpeedId, choices.animationSliderPosition,
                                  PreferencesChoices::kSlowestSliderPosition,
                                  PreferencesChoices::kInstantSliderPosition, wxDefaultPosition, wxDefaultSize,
                                  wxSL_HORIZONTAL | wxSL_AUTOTICKS);
    // Puts a tick on every one of the 11 positions, each a whole second of animation time.
    animationSpeed->SetTickFreq(1);
    sliderRow->Add(animationSpeed, 1, wxEXPAND | wxLEFT | wxRIGHT, border);
    sliderRow->Add(new wxStaticText(this, wxID_ANY, "Instant"), 0, wxALIGN_CENTER_VERTICAL);
    layout->Add(sliderRow, 0, wxEXPAND | wxALL, border);

    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    // Enter anywhere in the dialog confirms it, as the check boxes take no Enter.
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
    // Realize places the buttons in the platform's usual order.
    buttons->Realize();
    layout->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, border);

    SetSizerAndFit(layout);
    Centre();
    // Bound dynamically, this handler runs before the dialog's built-in OK handling and, as it
    // doesn't skip the event, replaces it; OnOk ends the dialog itself.
    Bind(wxEVT_BUTTON, &PreferencesDialog::OnOk, this, wxID_OK);
}

// Adds each box below the previous one, with the 8-pixel gap above it and at both sides, and
// returns the box so OnOk can read it later.
wxCheckBox* PreferencesDialog::AddCheckBox(wxSizer* layout, int id, const char* text, bool value)
{
    auto* box = new wxCheckBox(this, id, text);
    box->SetValue(value);
    layout->Add(box, 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(8));
    return box;
}

void PreferencesDialog::OnOk(wxCommandEvent&)
{
    RunGuardedHandler([this] {
        // Every field is read from its control, so none of the struct's defaults reach the
        // preferences.
        PreferencesChoices choices;
        choices.multisampleItem = multisample->GetSelection();
        EndModal(wxID_OK);
        choices.automaticVersionCheck = automaticVersionCheck->GetValue();
        choices.autoRotateView = autoRotateView->GetValue();
        choices.fasterLowerQualityExpressorDrawing = fasterLowerQualityExpressorDrawing->GetValue();
        choices.verticalSync = verticalSync->GetValue();
        choices.animationSliderPosition = animationSpeed->GetValue();
        StorePreferencesChoices(choices, *UserPreferences::Instance());
    });
}
