#pragma once

#include "scene/common/GLStateReader.h"
#include "scene/common/SceneRenderer.h"
#include "scene/common/SpaceScene.h"

#include <utility>
#include <vector>

// A renderer of a fixed window size that records what is asked of it.
class FakeSceneRenderer : public SceneRenderer
{
public:
    FakeSceneRenderer(int width, int height, BrainExpressionModel* model)
        : width(width), height(height), model(model)
    {
    }

    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    BrainExpressionModel* GetModel() override { return model; }
    GLDisplay* GetDisplay() override { return nullptr; }
    void SetAnimating(bool on) override { animating.push_back(on); }
    void Pan(int dx, int dy) override { pans.emplace_back(dx, dy); }
    void InvalidateExpressionLayers() override { ++invalidations; }
    void Redraw() override { ++redraws; }
    bool HasSectionImage() override { return false; }
    void ViewImages() override {}
    void HideSectionImage() override {}

    int width;
    int height;
    BrainExpressionModel* model;
    std::vector<bool> animating;
    std::vector<std::pair<int, int>> pans;
    int invalidations = 0;
    int redraws = 0;
};

// One space's scene filling the fake renderer's window.
class FakeSpaceScene : public SpaceScene
{
public:
    FakeSpaceScene(FakeSceneRenderer* renderer, AtlasSpace* space)
        : renderer(renderer), space(space)
    {
    }

    BrainExpressionModel* GetModel() override { return renderer->model; }
    AtlasSpace* GetAtlasSpace() override { return space; }
    SceneRenderer* GetRenderer() override { return renderer; }
    void Redraw() override { renderer->Redraw(); }
    bool IsVisible() override { return true; }
    int GetX() override { return 0; }
    int GetY() override { return 0; }
    int GetWidth() override { return renderer->width; }
    int GetHeight() override { return renderer->height; }
    void SetClipPlanes(bool) override {}

private:
    // Not owned; the renderer must outlive the scene, since the model, the size and redraws go
    // through it on every call.
    FakeSceneRenderer* renderer;
    AtlasSpace* space;
};

// Hands out a fixed view state and depth, and counts the depth reads.
class FakeGLStateReader : public GLStateReader
{
public:
    GLViewState ReadViewState() override { return state; }
    float ReadDepth(int x, int y) override
    {
        // Logged in call order so a test can check which window positions were sampled and how
        // often.
        depthReads.emplace_back(x, y);
        return depth;
    }

    GLViewState state;
    float depth = 0.5f;
    std::vector<std::pair<int, int>> depthReads;
};
