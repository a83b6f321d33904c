#pragma once

#include <wx/panel.h>

#include <functional>

class BrainExpressionModel;
class wxSlider;

// The image-opacity bar: a slider between "Image" and "Heat Mask" that sets
// how opaque the section images are drawn.
class CViewControls : public wxPanel
{
public:
    // The window's model, or null without one.
    using ModelSource = std::function<BrainExpressionModel*()>;

    CViewControls(wxWindow* parent, ModelSource model);

    // The slider follows the model's image alpha, unless the bar itself set
    // it.
    virtual void UpdateOpacitySlider();

    wxSlider* GetSlider() const { return slider; }

private:
    void OnSliderMoved();

    ModelSource model;
    wxSlider* slider = nullptr;
    bool changing = false;
};
