// A whole frame of a graph tab at 1000 x 700 on llvmpipe: a laid-out graph of
// 200 genes with about 400 links, the larger genes carrying expression
// thumbnails, every label that fits. The floor is an empty frame (clear and
// finish only) of the same size in the same context and run.

#include "BenchSupport.h"
#include "SceneFrameScene.h"

#include "scene/ExpressionThumbnail.h"
#include "scene/GeneRelationGraphRenderer.h"

#include "support/OffscreenGLContext.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;
constexpr int kNodes = 200;

// The graph view over the demo atlas, its graph grown and laid out as a
// finished build leaves it.
struct GraphFrame
{
    GraphFrame()
        : atlas(std::make_unique<Atlas>(bench::SceneFrameScene::MadeAtlas(false).string())),
          model(std::make_unique<BrainExpressionModel>(atlas.get())),
          display(kWidth, kHeight),
          framebuffer(kWidth, kHeight),
          tabs(&display, &tabListener, [](int) {})
    {
        view = std::make_unique<GeneRelationGraphRenderer>(&display, model.get(), &tabs, &searches);
        display.SetRenderer(view.get());
        std::mt19937 random(7);
        std::uniform_int_distribution<int> anyNode(1, kNodes);
        std::uniform_real_distribution<float> weight(0.1f, 1.0f);
        GeneRelation::RelationGraph& graph = view->GetGraph();
        for (int id = 2; id <= kNodes; ++id) {
            const int other = anyNode(random);
            const std::string name = "Gene" + std::to_string(id);
            graph.AddEdge(id, id + 1000, name.c_str(), name.c_str(), id - 1, id + 999,
                          ("Gene" + std::to_string(id - 1)).c_str(), "", weight(random));
            if (other != id)
                graph.AddEdge(id, id + 1000, name.c_str(), name.c_str(), other, other + 1000,
                              ("Gene" + std::to_string(other)).c_str(), "", weight(random));
        }
        view->OnBuilderFinished(nullptr);
        int thumbnails = 0;
        for (const auto& visual : view->GetNodeVisuals())
            thumbnails += visual->thumbnail != nullptr;
        std::printf("%d genes, %d with thumbnails\n", graph.GetNodeCount(), thumbnails);
    }

    ~GraphFrame()
    {
        view.reset();
        model.reset();
    }

    void DrawFloor()
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
    }

    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<BrainExpressionModel> model;
    OffscreenGLDisplay display;
    OffscreenFramebuffer framebuffer;
    IgnoringTabListener tabListener;
    TabControlRenderer tabs;
    RecordingSearchController searches;
    std::unique_ptr<GeneRelationGraphRenderer> view;
};

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::filesystem::path settings = std::filesystem::temp_directory_path() / "corvane-graph-frame-settings";
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    OffscreenGLContext context;
    {
        GraphFrame frame;
        bench::RegisterSteadyDraw("graph_frame", [&frame] { frame.display.Paint(); });
        bench::RegisterSteadyDraw("empty_frame", [&frame] { frame.DrawFloor(); });
        bench::TimeRecorder recorder;
        benchmark::RunSpecifiedBenchmarks(&recorder);
        bench::PrintRatiosTo(recorder, "empty_frame", "an empty frame of the same size",
                             {{"graph frame of 200 genes / empty frame", "graph_frame"}});
    }
    std::filesystem::remove_all(settings);
    benchmark::Shutdown();
    return 0;
}
