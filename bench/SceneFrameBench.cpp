// A whole frame of an atlas window's scene at 1000 x 700 on llvmpipe, drawn
// through the scene renderer: the default and the large demo atlas, every
// structure shown, the three section planes, without and with one data set
// of 100,000 points. The floor of each case is a minimal program in a
// context of its own that draws the same pixels (the textured section
// planes and their outlines, the glyph and mesh triangles) from one buffer
// per kind, its state set once; it is checked against the frame's pixels
// before it is timed.

#include "BenchSupport.h"
#include "PixelLikeness.h"
#include "SceneFrameFloor.h"
#include "SceneFrameScene.h"

#include "scene/renderer/SceneFactories.h"
#include "scene/space/BrainSceneView.h"

#include "support/OffscreenGLContext.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;

// One benchmark case: the renderer's frame and its floor.
struct FrameCase
{
    FrameCase(const std::string& name, bool large, bool points) : name(name), scene(large, kWidth, kHeight)
    {
        if (points)
            scene.AddPointDataSet();
        scene.Paint();
        floor = std::make_unique<bench::SceneFrameFloor>(scene, kWidth, kHeight);
        scene.Paint();
        const std::vector<std::uint32_t> frame = scene.ReadPixels();
        const std::vector<std::uint32_t> overlays = OverlayPixels();
        const std::vector<std::uint32_t> floorPixels = floor->Context().PixelsOf([this] { floor->Draw(); });
        unlike = bench::CheckFloorPixels("scene-" + name, kWidth, kHeight, frame, floorPixels, overlays);
    }

    // The frame with its view squeezed to nothing: only what the renderer
    // draws over the views is left.
    std::vector<std::uint32_t> OverlayPixels()
    {
        BrainSceneView* view = scene.GetRenderer()->GetViews().front().get();
        view->SetViewport(view->GetX(), view->GetY(), 0, 0);
        scene.Paint();
        std::vector<std::uint32_t> pixels = scene.ReadPixels();
        scene.GetRenderer()->Resize(kWidth, kHeight);
        return pixels;
    }

    std::string name;
    bench::SceneFrameScene scene;
    std::unique_ptr<bench::SceneFrameFloor> floor;
    std::string unlike;
    std::vector<double> ratiosInTurns;
};

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::filesystem::path settings = std::filesystem::temp_directory_path() / "corvane-scene-frame-settings";
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    OffscreenGLContext context;
    InstallSceneFactories();

    struct Key
    {
        std::string name;
        bool large;
        bool points;
    };
    const Key keys[] = {{"default", false, false},
                        {"default_points", false, true},
                        {"large", true, false},
                        {"large_points", true, true}};
    std::vector<std::unique_ptr<FrameCase>> cases;
    for (const Key& key : keys) {
        cases.push_back(std::make_unique<FrameCase>(key.name, key.large, key.points));
        FrameCase* c = cases.back().get();
        std::printf("%s: %d mesh triangles, %d glyph triangles\n", key.name.c_str(), c->floor->MeshTriangleCount(),
                    c->floor->GlyphTriangleCount());
        bench::RegisterSteadyDraw("frame_" + key.name, [c] { c->scene.Paint(); });
        bench::RegisterFloorDraw("floor_" + key.name, &c->floor->Context(), &c->unlike, [c] { c->floor->Draw(); });
    }
    for (const auto& c : cases)
        bench::RegisterInTurns("in_turns_" + c->name, &c->floor->Context(), &c->unlike, &c->ratiosInTurns,
                               [c = c.get()] { c->scene.Paint(); }, [c = c.get()] { c->floor->Draw(); });

    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    std::printf("\nRatios in the steady state (1 is as fast as a minimal program drawing the same pixels):\n");
    for (const Key& key : keys)
        bench::PrintRatio("scene frame / floor, " + key.name, recorder.Seconds("frame_" + key.name),
                          recorder.Seconds("floor_" + key.name));
    std::printf("\nThe same, frame and floor drawn in turns (median of the pairs):\n");
    for (const auto& c : cases)
        bench::PrintMedianInTurns("scene frame / floor in turns, " + c->name, c->ratiosInTurns);
    for (const char* name : {"default", "default_points"}) {
        double seconds = recorder.Seconds(std::string("frame_") + name);
        if (seconds > 0)
            std::printf("%-60s %8.1f\n", (std::string("frames per second, ") + name).c_str(), 1.0 / seconds);
    }
    cases.clear();
    std::filesystem::remove_all(settings);
    benchmark::Shutdown();
    return 0;
}
