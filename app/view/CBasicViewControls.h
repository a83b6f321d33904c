#pragma once

#include <wx/window.h>

#include <functional>
#include <string>

class BrainExpressionModel;
class wxSlider;
class wxStaticText;

// The zoom bar under an atlas window's OpenGL window: a "Zoom" label and a
// slider from 15 to 250 that sets the model's zoom while it moves.
class CBasicViewControls : public wxWindow
{
public:
    // The window's model, or null without one.
    using ModelSource = std::function<BrainExpressionModel*()>;

    explicit CBasicViewControls(ModelSource model);

    // The bar stays hidden until the layout shows it. The label takes the
    // font.
    virtual bool Create(wxWindow* parent, const std::string& name, int x, int y, int width, int height,
                        const wxFont& labelFont);
    // The slider follows the model's zoom, unless the bar itself set it.
    virtual void UpdateZoom();

    wxSlider* GetSlider() const { return slider; }

private:
    void PlaceChildren();
    void OnSliderMoved(int carriedPosition);

    ModelSource model;
    wxSlider* slider = nullptr;
    wxStaticText* label = nullptr;
    bool changing = false;
};
