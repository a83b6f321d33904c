#pragma once

#include <wx/colour.h>

#include <functional>

class wxMenu;
class wxWindow;

// The modal pieces of the data list, each behind a hook so that tests can
// answer in place of the user. An empty hook restores the real one.

// Asks for a data set's colour, starting at `start`, the dialog fully open;
// true with the choice in `chosen` when the user confirms.
using DataSetColorChooser = std::function<bool(wxWindow& owner, const wxColour& start, wxColour& chosen)>;
void SetDataSetColorChooser(DataSetColorChooser chooser);
bool ChooseDataSetColor(wxWindow& owner, const wxColour& start, wxColour& chosen);

// Shows the data list's pop-up menu at the pointer; the id of the chosen
// item, or wxID_NONE.
using DataListMenuChooser = std::function<int(wxWindow& owner, wxMenu& menu)>;
void SetDataListMenuChooser(DataListMenuChooser chooser);
int ChooseDataListMenuItem(wxWindow& owner, wxMenu& menu);
