#pragma once

#include <vector>

// What the model's current data set becomes when the data list's selection
// goes from `before` to `after` (row indices, ascending). Rows that became
// selected count one by one in ascending order, each making its own row
// current, so the last of them wins; when only rows lost the selection,
// the first row still selected becomes current, or none (-1).
struct CurrentRowChange
{
    bool changes = false;
    int row = -1;
};

CurrentRowChange GetCurrentRowAfterSelection(const std::vector<int>& before, const std::vector<int>& after);

// The row to select after the rows `closed` (ascending) were closed and
// `remaining` rows are left: the lowest closed index, or the last row when
// that lies past the end; -1 when the list is empty or nothing was closed.
int GetRowToSelectAfterClosing(const std::vector<int>& closed, int remaining);
