#pragma once

#include "app/datalist/DataListGeometry.h"

// Told of a left press on a data-list row's check box or colour marker. The
// list selects the row as usual; the listener decides what the icon does.
class DataListListener
{
public:
    virtual ~DataListListener() = default;

    virtual void DataListIconPressed(int row, DataListIcon icon) = 0;
};
