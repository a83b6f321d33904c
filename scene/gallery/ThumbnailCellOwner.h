#pragma once

#include <string>

class BrainExpressionModel;
class GLDisplay;
class PagedGeneList;

// What a gallery cell needs of the gallery that holds it: where to draw and
// ask for repaints, the window's model and result list, the layout of a cell
// and the common rotation, and the queue that downloads whole data sets.
class ThumbnailCellOwner
{
public:
    virtual ~ThumbnailCellOwner() = default;

    virtual GLDisplay* GetDisplay() = 0;
    virtual BrainExpressionModel* GetModel() = 0;
    virtual PagedGeneList* GetGeneList() = 0;
    // The picture area of a cell and the whole cell, in pixels.
    virtual int GetImageWidth() = 0;
    virtual int GetImageHeight() = 0;
    virtual int GetCellWidth() = 0;
    virtual int GetCellHeight() = 0;
    // Degrees about the vertical axis, the same for every cell.
    virtual float GetAngle() = 0;
    virtual void QueueDownload(const std::string& name, const std::string& url) = 0;
};
