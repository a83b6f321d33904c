#pragma once

#include <wx/headerctrl.h>

// The column header above the structure lists: "Structure", the swatch, "A"
// and "D". It cannot be clicked, dragged or resized; the two check-box
// columns explain themselves in tool tips.
class OntologyViewHeaderControl : public wxHeaderCtrlSimple
{
public:
    OntologyViewHeaderControl(wxWindow* parent, int id);

    virtual void SetIconColumnWidth(int width);

private:
    int iconColumnWidth = 1;
};
