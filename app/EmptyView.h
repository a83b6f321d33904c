#pragma once

#include "app/docview/View.h"

#include <wx/panel.h>

// The client area of a window that shows no atlas.
class EmptyView : public wxPanel, public View
{
public:
    explicit EmptyView(wxWindow* frame);
};
