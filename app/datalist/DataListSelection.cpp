/*
 * Pure functions over ascending vectors of row indices: one picks the current data set after the
 * selection changes, the other picks the row to select after rows are closed.
 */
#include "app/datalist/DataListSelection.h"

#include <algorithm>
#include <iterator>

CurrentRowChange GetCurrentRowAfterSelection(const std::vector<int>& before, const std::vector<int>& after)
{
    std::vector<int> selected;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(selected));
    if (!selected.empty())
        return {true, selected.back()};
    if (std::includes(after.begin(), after.end(), before.begin(), before.end()))
        return {};
    return {true, after.empty() ? -1 : after.front()};
}

int GetRowToSelectAfterClosing(const std::vector<int>& closed, int remaining)
{
    if (closed.empty() || remaining <= 0)
        return -1;
    // Example: closing {3} with 3 rows left gives min(3, 2), which selects row 2, the last row.
    return std::min(closed.front(), remaining - 1);
}
