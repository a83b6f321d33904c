// A whole frame of a graph tab at 1000 x 700 on llvmpipe: a laid-out graph of
// 200 genes with about 400 links, the larger genes carrying expression
// thumbnails, every label that fits. The floor is a minimal program in a
// context of its own that draws the same marker, links and spheres from one
// buffer per kind, checked against the frame's pixels before it is timed.

#include "BenchSupport.h"
#include "GraphViewFrameFloor.h"
#include "PixelLikeness.h"
#include "SceneFrameScene.h"

#include "scene/gallery/ExpressionThumbnail.h"
#include "scene/graph/GeneRelationGraphRenderer.h"
#include "scene/renderer/SceneFactories.h"

#include "support/OffscreenGLContext.h"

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

// The graph view in place of the scene of the demo atlas's window, its graph
// grown and laid out as a finished build leaves it.
struct GraphFrame
{
    GraphFrame() : scene(false, kWidth, kHeight)
    {
        view = std::make_unique<GeneRelationGraphRenderer>(scene.GetDisplay(), scene.GetModel(), scene.GetTabs(),
                                                           scene.GetSearches());
        scene.GetDisplay()->SetRenderer(view.get());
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
        floor.reset();
        scene.GetDisplay()->SetRenderer(nullptr);
    }

    // Makes the floor from a frame of the view and compares their pixels.
    void MakeFloor()
    {
        scene.Paint();
        const std::vector<std::uint32_t> frame = scene.ReadPixels();
        const std::vector<std::uint32_t> overlays =
            bench::PixelsDrawnWithoutDepthTest([this] { scene.Paint(); }, [this] { return scene.ReadPixels(); });
        floor = std::make_unique<bench::GraphViewFrameFloor>(view.get(), kWidth, kHeight);
        const std::vector<std::uint32_t> floorPixels = floor->Context().PixelsOf([this] { floor->Draw(); });
        unlike = bench::CheckFloorPixels("graph-view", kWidth, kHeight, frame, floorPixels, overlays);
        std::printf("floor: %d sphere triangles, %d links\n", floor->Triangles(), floor->Lines());
    }

    bench::SceneFrameScene scene;
    std::unique_ptr<GeneRelationGraphRenderer> view;
    std::unique_ptr<bench::GraphViewFrameFloor> floor;
    std::string unlike;
    std::vector<double> ratiosInTurns;
};

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::filesystem::path settings = std::filesystem::temp_directory_path() / "corvane-graph-frame-settings";
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    OffscreenGLContext context;
    InstallSceneFactories();
    {
        GraphFrame frame;
        frame.MakeFloor();
        bench::RegisterSteadyDraw("graph_frame", [&frame] { frame.scene.Paint(); });
        bench::RegisterFloorDraw("floor", &frame.floor->Context(), &frame.unlike, [&frame] { frame.floor->Draw(); });
        bench::RegisterInTurns("in_turns", &frame.floor->Context(), &frame.unlike, &frame.ratiosInTurns,
                               [&frame] { frame.scene.Paint(); }, [&frame] { frame.floor->Draw(); });
        bench::TimeRecorder recorder;
        benchmark::RunSpecifiedBenchmarks(&recorder);
        bench::PrintRatiosTo(recorder, "floor", "a minimal program drawing the same links and spheres",
                             {{"graph frame of 200 genes / floor", "graph_frame"}});
        std::printf("\nThe same, frame and floor drawn in turns (median of the pairs):\n");
        bench::PrintMedianInTurns("graph frame of 200 genes / floor in turns", frame.ratiosInTurns);
    }
    std::filesystem::remove_all(settings);
    benchmark::Shutdown();
    return 0;
}
