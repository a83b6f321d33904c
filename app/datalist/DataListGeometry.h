#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <array>

// A data-list row ends in the data set's colour marker and, at the very
// right, its visibility check box; the name stops short of both. Rectangles
// lie inside the row's rectangle, whose right edge is x + width; the icon
// size is the one the view takes from the dialog font.
struct DataListIconSize
{
    int width = 0;
    int height = 0;
};

// An icon high and wide, 6 pixels in from the right, centred.
wxRect GetDataListCheckBoxRect(const wxRect& row, DataListIconSize icon);
// An icon wide, 18 pixels left of the check box's column, the row's height
// less 2 pixels at top and bottom.
wxRect GetDataListMarkerRect(const wxRect& row, DataListIconSize icon);
// The name's room: from the row's left to 6 pixels short of the marker.
wxRect GetDataListTextRect(const wxRect& row, DataListIconSize icon);

enum class DataListIcon
{
    kNone,
    kCheckBox,
    kMarker,
};

// The icon under the point; the check box wins where both could claim it.
DataListIcon HitTestDataListIcons(const wxRect& row, const wxPoint& point, DataListIconSize icon);

// The marker's colour from the data set's components (0..1): each times
// 255, truncated, held to 0..255.
wxColour GetDataSetMarkerColour(const std::array<float, 3>& color);
