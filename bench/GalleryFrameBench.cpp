// A whole gene-gallery frame at 1000 x 700 on llvmpipe: the paging bar, ten
// cells whose thumbnails (the large demo atlas's view grid, a dense
// ellipsoid) came from the gallery's byte cache, the status band and a tab
// strip. The floor of each case is a minimal program in a context of its own
// that draws the same points from one buffer, checked against the frame's
// pixels before it is timed.

#include "BenchSupport.h"
#include "GalleryFrameFloor.h"
#include "PixelLikeness.h"
#include "SceneFrameScene.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "data/BrainExpressionModel.h"
#include "data/ExpressionCaches.h"
#include "data/GeneExpression.h"
#include "data/MemoryGeneExpressionCache.h"
#include "data/PagedGeneList.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/gallery/BrainThumbnailRenderer.h"
#include "scene/gallery/ExpressionThumbnailRenderer.h"
#include "scene/renderer/SceneFactories.h"

#include "support/IgnoringTabListener.h"
#include "support/OffscreenFramebuffer.h"
#include "support/OffscreenGLContext.h"
#include "support/OffscreenGLDisplay.h"
#include "support/RecordingSearchController.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;

// Runs the script with the space's three dimensions, then reads the file it wrote whole as raw
// bytes and deletes it. A negative return from TimeProgram throws before the file is read.
std::string ThumbnailBytes(AtlasSpace* space)
{
    const unsigned* dims = space->GetDimensions();
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "corvane-gallery-thumbnail.zip";
    if (bench::TimeProgram({CORVANE_BENCH_PYTHON, CORVANE_SOURCE_DIR "/bench/gallery_thumbnail.py", path.string(),
                            std::to_string(dims[0]), std::to_string(dims[1]), std::to_string(dims[2])}) < 0)
        throw std::runtime_error("gallery_thumbnail.py failed");
    std::ifstream file(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    return bytes;
}

// One gallery over its own atlas, its page of ten results shown from the
// cache under the ids firstId onwards.
struct GalleryCase
{
    // Members are built in declaration order, so the atlas exists before the model and the display
    // exists before the tabs that draw into it.
    GalleryCase(bool large, int firstId)
        : atlas(bench::SceneFrameScene::MadeAtlas(large).string()), model(&atlas), display(kWidth, kHeight),
          framebuffer(kWidth, kHeight), tabs(&display, &tabListener, [](int) {}), list(10)
    {
        tabs.AddTab("3D", false, nullptr);
        tabs.AddTab("Genes", true, nullptr);
        const std::string thumbnail = ThumbnailBytes(atlas.GetSpace(0));
        // Every cell's id, firstId through firstId + CellCount - 1, gets the same thumbnail bytes
        // in the gallery's byte cache before any data set with those ids exists.
        for (int i = 0; i < BrainThumbnailRenderer::CellCount; ++i)
            GalleryThumbnailExpressionCache().Put(firstId + i, 0, thumbnail.data(), static_cast<int>(thumbnail.size()));
        // The gallery is made only after the cache holds its thumbnails.
        gallery = std::make_unique<BrainThumbnailRenderer>(&display, &list, &model, &tabs, &searches);
        display.SetRenderer(gallery.get());
        list.Clear(true);
        list.Resize(BrainThumbnailRenderer::CellCount);
        for (int i = 0; i < BrainThumbnailRenderer::CellCount; ++i) {
            // The ids here match the cache keys put above, so each cell's data set can be shown
            // from the cache.
            auto* dataSet = new GeneExpression("Gene", "Sym", "", "", "", 0, firstId + i, 1000 + firstId + i, 0.5f);
            dataSet->AddSpace(atlas.GetSpace(0));
            list.AddGene(dataSet, i);
        }
    }
    // gallery is destroyed before display, because members are torn down in reverse order.
    // Detaching the renderer first keeps the display from holding a pointer to a destroyed
    // gallery.
    ~GalleryCase() { display.SetRenderer(nullptr); }

    // Sums the expressors that each cell's data set holds in space 0. The floor's own count can be
    // lower, since it drops points that fail the filter or have a negative density.
    std::size_t Points()
    {
        std::size_t points = 0;
        for (int i = 0; i < BrainThumbnailRenderer::CellCount; ++i)
            points += gallery->GetCell(i)->GetDataSet()->GetExpressors(atlas.GetSpace(0))->size();
        return points;
    }
    // A rotation step and its repaint, as the timer makes them.
    void Paint()
    {
        gallery->TimerTick();
        display.Paint();
    }

    // Makes the floor from the frame just drawn and compares their pixels.
    void MakeFloor(const std::string& name)
    {
        // Draws a fresh frame so the framebuffer, the gallery's angle and the projection are all
        // current. The floor's constructor reads those, so the order here matters.
        Paint();
        const std::vector<std::uint32_t> frame = framebuffer.ReadPixels();
        // The pixels the frame paints without a depth test are passed to the comparison together
        // with the frame.
        const std::vector<std::uint32_t> overlays = bench::PixelsDrawnWithoutDepthTest(
            [this] { display.Paint(); }, [this] { return framebuffer.ReadPixels(); });
        floor = std::make_unique<bench::GalleryFrameFloor>(gallery.get(), &model, kWidth, kHeight);
        const std::vector<std::uint32_t> floorPixels = floor->Context().PixelsOf([this] { floor->Draw(); });
        // unlike stays empty when the floor's pixels match the frame's. Otherwise it names the
        // difference, and the floor benchmarks then skip with it as the error.
        unlike = bench::CheckFloorPixels("gallery-" + name, kWidth, kHeight, frame, floorPixels, overlays);
    }

    Atlas atlas;
    BrainExpressionModel model;
    OffscreenGLDisplay display;
    OffscreenFramebuffer framebuffer;
    IgnoringTabListener tabListener;
    TabControlRenderer tabs;
    RecordingSearchController searches;
    PagedGeneList list;
    std::unique_ptr<BrainThumbnailRenderer> gallery;
    std::unique_ptr<bench::GalleryFrameFloor> floor;
    std::string unlike;
    // Filled by RegisterInTurns with one frame-over-floor ratio per iteration.
    std::vector<double> ratiosInTurns;
};

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // A settings folder of the benchmark's own, removed at the end of main.
    const std::filesystem::path settings = std::filesystem::temp_directory_path() / "corvane-gallery-frame-settings";
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    // Must outlive every case, because FloorGLContext returns to it and the floors' destructors
    // switch back to it.
    OffscreenGLContext context;
    InstallSceneFactories();

    const struct
    {
        const char* name;
        bool large;
    } keys[] = {{"default", false}, {"large", true}};
    std::vector<std::unique_ptr<GalleryCase>> cases;
    // Advancing by CellCount gives the large case cache ids that the default case does not use.
    int firstId = 1;
    for (const auto& key : keys) {
        cases.push_back(std::make_unique<GalleryCase>(key.large, firstId));
        firstId += BrainThumbnailRenderer::CellCount;
        GalleryCase* c = cases.back().get();
        c->MakeFloor(key.name);
        std::printf("%s: %d cells shown, %zu points, %zu drawn by the floor\n", key.name, c->gallery->GetShownCount(),
                    c->Points(), c->floor->Points());
        bench::RegisterSteadyDraw(std::string("gallery_frame_") + key.name, [c] { c->Paint(); });
        bench::RegisterFloorDraw(std::string("floor_") + key.name, &c->floor->Context(), &c->unlike,
                                 [c] { c->floor->Draw(); });
    }
    // Registered in a second loop, so the in-turns pairs are timed after every steady frame and
    // floor benchmark.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        GalleryCase* c = cases[i].get();
        bench::RegisterInTurns(std::string("in_turns_") + keys[i].name, &c->floor->Context(), &c->unlike,
                               &c->ratiosInTurns, [c] { c->Paint(); }, [c] { c->floor->Draw(); });
    }

    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    std::printf("\nRatios in the steady state (1 is as fast as a minimal program drawing the same points):\n");
    // Frame time over floor time for each key. A skipped floor gives no floor time to divide by.
    for (const auto& key : keys)
        bench::PrintRatio(std::string("gallery frame / floor, ") + key.name,
                          recorder.Seconds(std::string("gallery_frame_") + key.name),
                          recorder.Seconds(std::string("floor_") + key.name));
    std::printf("\nThe same, frame and floor drawn in turns (median of the pairs):\n");
    for (std::size_t i = 0; i < cases.size(); ++i)
        bench::PrintMedianInTurns(std::string("gallery frame / floor in turns, ") + keys[i].name,
                                  cases[i]->ratiosInTurns);
    // The cases are destroyed while the program's context still exists, because each floor's
    // destructor makes its own context current to delete its buffer and then returns to the
    // program's.
    cases.clear();
    std::filesystem::remove_all(settings);
    benchmark::Shutdown();
    return 0;
}
