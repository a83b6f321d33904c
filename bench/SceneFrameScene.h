#pragma once

// An atlas window's scene as the frame benchmark and the smoke program draw
// it: a demo atlas (made once into a cache folder), a model showing every
// structure and the three section planes, the scene renderer in an offscreen
// display of the given size, and on request one gene data set of 100,000
// points on a 400 x 250 grid through the middle of the space, spread over the
// structures in runs.

#include "BenchSupport.h"
#include "PointGrid.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "data/BrainExpressionModel.h"
#include "data/ExpressorGroup.h"
#include "data/GeneExpression.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/renderer/BrainSceneRenderer.h"

#include "support/IgnoringTabListener.h"
#include "support/OffscreenFramebuffer.h"
#include "support/OffscreenGLDisplay.h"
#include "support/RecordingSearchController.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

class SceneFrameScene
{
public:
    // Needs a current context and the scene's factories installed.
    SceneFrameScene(bool large, int width, int height)
        : atlas(std::make_unique<Atlas>(MadeAtlas(large).string())),
          model(std::make_unique<BrainExpressionModel>(atlas.get())),
          display(width, height),
          framebuffer(width, height),
          tabs(&display, &tabListener, [](int) {})
    {
        const BrainOntology* ontology = atlas->GetOntology();
        model->SetAtlasStructures(ontology->CreateFullStructureMask(), false);
        model->SetExpressionFilter(ontology->CreateFullStructureMask(), false);
        for (int axis = 0; axis < 3; ++axis) {
            model->SetMprPlanePosition(axis, 0.5f, false);
            model->SetMprPlaneVisible(axis, true, false);
        }
        renderer = std::make_unique<BrainSceneRenderer>(&display, model.get(), &tabs, &searches);
        display.SetRenderer(renderer.get());
    }

    ~SceneFrameScene()
    {
        renderer.reset();
        model.reset();
    }

    // Adds the 100,000-point data set to the model, as a finished download
    // does.
    void AddPointDataSet()
    {
        AtlasSpace* space = atlas->GetSpace(0);
        const BrainOntology* ontology = atlas->GetOntology();
        model->SetExpressionLevelThreshold(0, 0, false);
        model->SetExpressionDensityThreshold(0, 0, false);
        model->SetExpressionWindow(0, 255, false);

        auto dataSet = std::make_shared<GeneExpression>();
        dataSet->id = 1;
        dataSet->symbol = "Bench";
        dataSet->AddSpace(space);
        FillPointGrid(space, ontology, *dataSet->GetExpressors(space), *dataSet->GetExpressorGroups(space));
        model->AddGene(dataSet, true);
        model->SetCurrentGene(dataSet.get(), true);
    }

    // One whole frame, finished.
    void Paint() { display.Paint(); }
    Atlas* GetAtlas() { return atlas.get(); }
    BrainExpressionModel* GetModel() { return model.get(); }
    BrainSceneRenderer* GetRenderer() { return renderer.get(); }
    // For benchmarks that put a renderer of their own into the window.
    OffscreenGLDisplay* GetDisplay() { return &display; }
    TabControlRenderer* GetTabs() { return &tabs; }
    RecordingSearchController* GetSearches() { return &searches; }
    std::vector<std::uint32_t> ReadPixels() const { return framebuffer.ReadPixels(); }

    static std::filesystem::path MadeAtlas(bool large)
    {
        const std::filesystem::path root =
            std::string("/tmp/corvane-bench-cache/scene-frame") + (large ? "-large" : "");
        std::filesystem::path folder = root / "Atlases" / "Demo Brain";
        if (std::filesystem::exists(folder / "Info.xml"))
            return folder;
        std::printf("Writing the demo atlas into %s (once)...\n", root.c_str());
        std::vector<std::string> command = {CORVANE_BENCH_PYTHON, CORVANE_SOURCE_DIR "/tools/make-demo-atlas", "--out",
                                            root.string()};
        if (large)
            command.push_back("--large");
        if (TimeProgram(command) < 0)
            throw std::runtime_error("make-demo-atlas failed");
        return folder;
    }

private:
    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<BrainExpressionModel> model;
    OffscreenGLDisplay display;
    OffscreenFramebuffer framebuffer;
    IgnoringTabListener tabListener;
    TabControlRenderer tabs;
    RecordingSearchController searches;
    std::unique_ptr<BrainSceneRenderer> renderer;
};

}
