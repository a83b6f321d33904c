#pragma once

class AtlasSpace;
class BrainExpressionModel;
class SceneRenderer;

// What the tools and layers of one atlas space's scene ask of that scene:
// its model, space and renderer, and where in the window it draws. The
// per-space scene implements it; tests use fakes.
class SpaceScene
{
public:
    virtual ~SpaceScene() = default;

    virtual BrainExpressionModel* GetModel() = 0;
    virtual AtlasSpace* GetAtlasSpace() = 0;
    virtual SceneRenderer* GetRenderer() = 0;
    virtual void Redraw() = 0;
    virtual bool IsVisible() = 0;
    // The viewport in window pixels from the lower-left corner, y upwards.
    virtual int GetX() = 0;
    virtual int GetY() = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    // Clips what is drawn next to the model's cutting planes, or stops
    // clipping; needs the display's context current.
    virtual void SetClipPlanes(bool on) = 0;
};
