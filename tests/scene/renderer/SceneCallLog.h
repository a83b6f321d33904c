#pragma once

#include "scene/renderer/BrainSceneRenderer.h"
#include "scene/space/BrainSceneView.h"

#include <string>
#include <vector>

// What the renderer asks of its views and of itself, in order: "Name@i" for
// the view at index i, the renderer's own operations by name.
using SceneCallLog = std::vector<std::string>;

// A scene that writes the model-event operations called on it into the log
// and does nothing else (AddDataSet refuses).
class LoggingSceneView : public BrainSceneView
{
public:
    LoggingSceneView(BrainSceneRenderer* renderer, AtlasSpace* space, int index, SceneCallLog* log)
        : BrainSceneView(renderer, space), index(index), log(log)
    {
    }

    void InvalidateExpressionLayers() override { Log("InvalidateExpressionLayers"); }
    void UpdateSliceLayer() override { Log("UpdateSliceLayer"); }
    void SyncCurrentDataSet() override { Log("SyncCurrentDataSet"); }
    bool AddDataSet(GeneExpression*) override
    {
        Log("AddDataSet");
        return false;
    }
    void RemoveDataSet(GeneExpression*) override { Log("RemoveDataSet"); }
    void UpdateExpressionLayers() override { Log("UpdateExpressionLayers"); }
    void UpdateStructureControls() override { Log("UpdateStructureControls"); }
    void UpdateProjectionLayer(GeneExpression*) override { Log("UpdateProjectionLayer"); }
    void RestoreProjectionLayers(GeneExpression*) override { Log("RestoreProjectionLayers"); }
    void SetVolumeWindow(float low, float high) override { Log(Window("SetVolumeWindow", low, high)); }
    void SetSeedVolumeWindow(float low, float high) override { Log(Window("SetSeedVolumeWindow", low, high)); }
    void UpdateSeedLayer() override { Log("UpdateSeedLayer"); }

private:
    static std::string Window(const char* name, float low, float high)
    {
        return std::string(name) + "(" + std::to_string(static_cast<int>(low)) + "," +
               std::to_string(static_cast<int>(high)) + ")";
    }
    void Log(const std::string& call) { log->push_back(call + "@" + std::to_string(index)); }

    int index;
    SceneCallLog* log;
};

// A renderer whose scenes log, and which logs its own operations that the
// model events call: those of its own frame, layout and controls run on
// after logging, the section-image and data-set visibility commands do not.
class LoggingSceneRenderer : public BrainSceneRenderer
{
public:
    LoggingSceneRenderer(GLDisplay* display, BrainExpressionModel* model, TabControlRenderer* tabs,
                         SearchController* controller, SceneCallLog* log)
        : BrainSceneRenderer(display, model, tabs, controller,
                             [log, count = 0](BrainSceneRenderer* renderer, AtlasSpace* space) mutable {
                                 return std::make_shared<LoggingSceneView>(renderer, space, count++, log);
                             }),
          log(log)
    {
    }

    void Redraw() override
    {
        log->push_back("Redraw");
        BrainSceneRenderer::Redraw();
    }
    void LayoutViews() override
    {
        log->push_back("LayoutViews");
        BrainSceneRenderer::LayoutViews();
    }
    void SetAnimating(bool on) override
    {
        log->push_back(on ? "SetAnimating(1)" : "SetAnimating(0)");
        BrainSceneRenderer::SetAnimating(on);
    }
    void AddDataSet(GeneExpression* dataSet) override
    {
        log->push_back("AddDataSet");
        BrainSceneRenderer::AddDataSet(dataSet);
    }
    void RemoveDataSet(GeneExpression* dataSet) override
    {
        log->push_back("RemoveDataSet");
        BrainSceneRenderer::RemoveDataSet(dataSet);
    }
    void SyncTrackballFromModel() override
    {
        log->push_back("SyncTrackballFromModel");
        BrainSceneRenderer::SyncTrackballFromModel();
    }
    void UpdateThresholdControls() override
    {
        log->push_back("UpdateThresholdControls");
        BrainSceneRenderer::UpdateThresholdControls();
    }
    void UpdateVolumeColormap() override
    {
        log->push_back("UpdateVolumeColormap");
        BrainSceneRenderer::UpdateVolumeColormap();
    }
    void ShowOnlyDataSet(GeneExpression*, bool show) override
    {
        log->push_back(show ? "ShowOnlyDataSet(1)" : "ShowOnlyDataSet(0)");
    }
    void UpdateSectionImage() override { log->push_back("UpdateSectionImage"); }
    void ShowFullResolutionImage() override { log->push_back("ShowFullResolutionImage"); }

private:
    SceneCallLog* log;
};
