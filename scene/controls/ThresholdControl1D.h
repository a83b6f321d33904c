#pragma once

#include "gl/GLTextBox.h"
#include "gl/GLTexture.h"
#include "scene/controls/OverlayDragControl.h"
#include "scene/controls/ThresholdBar.h"

#include <memory>

class Colormap;
class SceneRenderer;

// A colour bar in the lower right corner of the 3-D view whose two handles
// set a window of the model. Dragging a handle moves one end of the window,
// dragging between the handles moves the whole window; the model counts as
// interacting while a drag lasts. Subclasses say which window it edits.
class ThresholdControl1D : public OverlayDragControl
{
public:
    // A range of (0, 0) stands for (0, 255). The renderer's display makes
    // the labels.
    ThresholdControl1D(SceneRenderer* renderer, const float range[2], Colormap* colourMap);
    ThresholdControl1D(const ThresholdControl1D&) = delete;
    ThresholdControl1D& operator=(const ThresholdControl1D&) = delete;

    // Needs the display's context current.
    virtual void Draw();
    virtual int GetWidth();
    virtual int GetHeight();
    // Moves the control away from the display's right and bottom edges.
    virtual void SetOffset(int dx, int dy);
    virtual void SetRange(float minimum, float maximum);
    virtual void SetColormap(Colormap* colourMap);
    virtual void SetThreshold(float lower, float upper, bool notify) = 0;
    virtual void GetThreshold(float out[2]) = 0;

    // Switching it on makes the window symmetric about the range's centre;
    // while on, a handle drag mirrors the other handle.
    void SetSymmetric(bool on);
    bool IsSymmetric() const { return symmetric; }

    // Where the control stands now, from the display's size.
    ThresholdBar GetBar();

protected:
    Colormap* GetColormap() const { return colourMap; }

    bool Contains(int x, int windowY) override;
    int PartUnder(int x, int windowY, bool keepGrab) override;
    int CursorOf(int part) override;
    void DragTo(int part, int x, int windowY) override;

private:
    // The handles' columns for the current window.
    void HandlePositions(const ThresholdBar& bar, int* xLow, int* xHigh);
    void BuildBarTexture();

    Colormap* colourMap;
    std::shared_ptr<GLTexture> barTexture = std::make_shared<GLTexture>();
    std::shared_ptr<GLTextBox> lowLabel;
    std::shared_ptr<GLTextBox> highLabel;
    int offsetX = 0;
    int offsetY = 0;
    float minimum = 0;
    float maximum = 255;
    int grabOffset = 0;
    bool barTextureStale = true;
    bool symmetric = false;
};
