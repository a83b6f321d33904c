#pragma once

#include <wx/headerctrl.h>

#include <string>

class wxMouseEvent;

// The column header above the structure lists: "Structure", the swatch, "A"
// and "D". It cannot be clicked, dragged or resized; the two check-box
// columns explain themselves in tool tips.
class OntologyViewHeaderControl : public wxHeaderCtrlSimple
{
public:
    OntologyViewHeaderControl(wxWindow* parent, int id);

    virtual void SetIconColumnWidth(int width);
    int GetIconColumnWidth() const { return iconColumnWidth; }

    // A column that cannot be clicked, dragged or resized.
    void AppendFixedColumn(const wxString& title, int width, wxAlignment alignment);
    const wxHeaderColumn& GetHeaderColumn(unsigned index) const { return GetColumn(index); }
    // The tool tip over client position x; empty outside the check-box
    // columns.
    std::string GetToolTipAt(int x) const;

private:
    void OnMouseMove(wxMouseEvent& event);

    int iconColumnWidth = 1;
    std::string shownToolTip;
};
