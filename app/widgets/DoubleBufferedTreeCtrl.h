#pragma once

#include <wx/treectrl.h>

// The base of the side panel's trees that are refilled or restyled often.
// GTK 3 already paints every window through an off-screen buffer, so the
// class adds no painting of its own.
class DoubleBufferedTreeCtrl : public wxTreeCtrl
{
public:
    DoubleBufferedTreeCtrl(wxWindow* parent, wxWindowID id, long style);
};
