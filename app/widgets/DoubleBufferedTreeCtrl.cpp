/*
 * Passes parent, id and style to wxTreeCtrl, with the default position and size.
 */
#include "app/widgets/DoubleBufferedTreeCtrl.h"

DoubleBufferedTreeCtrl::DoubleBufferedTreeCtrl(wxWindow* parent, wxWindowID id, long style)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize, style)
{
}
