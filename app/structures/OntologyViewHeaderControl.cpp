/*
 * A structure-list header that shows tool tips from HeaderToolTipAt as the mouse moves, using the
 * current client width, icon column width and system scroll bar width. Left presses go to empty
 * handlers. Columns are added without flags.
 */
#include "app/structures/OntologyViewHeaderControl.h"

#include "app/structures/HeaderToolTips.h"

#include <wx/settings.h>

OntologyViewHeaderControl::OntologyViewHeaderControl(wxWindow* parent, int id)
    : wxHeaderCtrlSimple(parent, id, wxDefaultPosition, wxDefaultSize, 0)
{
    Bind(wxEVT_MOTION, &OntologyViewHeaderControl::OnMouseMove, this);
    // Presses would click, drag or resize columns: swallowed.
    const auto swallow = [](wxMouseEvent&) {};
    Bind(wxEVT_LEFT_DOWN, swallow);
    Bind(wxEVT_LEFT_DCLICK, swallow);
    Bind(wxEVT_LEFT_UP, swallow);
}

void OntologyViewHeaderControl::SetIconColumnWidth(int width)
{
    iconColumnWidth = width;
}

void OntologyViewHeaderControl::AppendFixedColumn(const wxString& title, int width, wxAlignment alignment)
{
    // Flags of 0 leave out the resizable, sortable and reorderable column flags.
    AppendColumn(wxHeaderColumnSimple(title, width, alignment, 0));
}

std::string OntologyViewHeaderControl::GetToolTipAt(int x) const
{
    return HeaderToolTipAt(x, GetClientSize().x, iconColumnWidth, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
}

void OntologyViewHeaderControl::OnMouseMove(wxMouseEvent& event)
{
    const std::string toolTip = GetToolTipAt(event.GetX());
    // The tip is set or unset only on a change, not again on every move within one column.
    if (toolTip != shownToolTip) {
        shownToolTip = toolTip;
        if (toolTip.empty())
            UnsetToolTip();
        else
            SetToolTip(wxString::FromUTF8(toolTip));
    }
    // Skip lets the header's own motion handling run as well.
    event.Skip();
}
