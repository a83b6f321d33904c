#pragma once

class BrainExpressionModel;
class GLDisplay;

// What the trackball, the mouse tools, the layers and the window-space
// controls ask of the renderer that draws an atlas window's scene. The scene
// renderer implements it; tests use fakes.
class SceneRenderer
{
public:
    virtual ~SceneRenderer() = default;

    // The window's client size in pixels.
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual BrainExpressionModel* GetModel() = 0;
    virtual GLDisplay* GetDisplay() = 0;
    // Starts or stops the timer that spins the trackball and runs
    // transitions.
    virtual void SetAnimating(bool on) = 0;
    // Moves the views by a pointer step, y upwards.
    virtual void Pan(int dx, int dy) = 0;
    virtual void InvalidateExpressionLayers() = 0;
    // Asks for a repaint later.
    virtual void Redraw() = 0;
    // The section image shown over the views.
    virtual bool HasSectionImage() = 0;
    virtual void ViewImages() = 0;
    virtual void HideSectionImage() = 0;
};
