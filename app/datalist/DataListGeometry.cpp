/*
 * Places the check box, colour marker and text of a data-list row from the row's right edge and
 * the icon size, and hit-tests a point against the two icons. The check box rectangle comes from
 * the shared right-icon rule, the marker and text from fixed margins.
 */
#include "app/datalist/DataListGeometry.h"

#include "app/structures/StructureIconGeometry.h"

#include <algorithm>

namespace {

constexpr int kMarkerMargin = 18;
constexpr int kTextMargin = 24;
constexpr int kMarkerInset = 2;

int ColourByte(float component)
{
    // 0.5 gives 127 (127.5 truncated); 1.2 gives 306, held to 255; -0.1 gives -25, held to 0.
    return std::clamp(static_cast<int>(component * 255.0f), 0, 255);
}

}

wxRect GetDataListCheckBoxRect(const wxRect& row, DataListIconSize icon)
{
    return GetRightIconRect(row, StructureIconColumns{0, icon.width, icon.height});
}

wxRect GetDataListMarkerRect(const wxRect& row, DataListIconSize icon)
{
    // Row at x 0, 200 wide, icons 16 wide: the marker starts at 200 - 32 - 18 = 150 and is 16
    // wide, 2 pixels in from top and bottom.
    return wxRect(row.x + row.width - 2 * icon.width - kMarkerMargin, row.y + kMarkerInset, icon.width,
                  row.height - 2 * kMarkerInset);
}

wxRect GetDataListTextRect(const wxRect& row, DataListIconSize icon)
{
    // Same row: 200 - 32 - 24 = 144 wide, ending 6 pixels before the marker at 150; held at 0 for
    // rows narrower than the icons and margin.
    return wxRect(row.x, row.y, std::max(0, row.width - 2 * icon.width - kTextMargin), row.height);
}

DataListIcon HitTestDataListIcons(const wxRect& row, const wxPoint& point, DataListIconSize icon)
{
    // Tested first, so where the rectangles overlap the check box wins.
    if (GetDataListCheckBoxRect(row, icon).Contains(point))
        return DataListIcon::kCheckBox;
    if (GetDataListMarkerRect(row, icon).Contains(point))
        return DataListIcon::kMarker;
    return DataListIcon::kNone;
}

wxColour GetDataSetMarkerColour(const std::array<float, 3>& color)
{
    return wxColour(ColourByte(color[0]), ColourByte(color[1]), ColourByte(color[2]));
}
