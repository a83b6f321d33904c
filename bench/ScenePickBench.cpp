// A press in the pick mode on the large demo atlas's scene at 1000 x 700,
// every structure and the three section planes shown: the per-space scene's
// whole pick (ray, slices, box, samples, meshes, decision) at the window's
// centre, against the floor of a flat loop of the same ray test over every
// mesh triangle of the space.

#include "BenchSupport.h"
#include "MeshBuffer.h"
#include "SceneFrameScene.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "core/MatrixMath.h"
#include "core/RayIntersection.h"
#include "core/VectorMath.h"
#include "scene/common/GLStateReader.h"
#include "scene/layers/BrainMeshSet.h"
#include "scene/renderer/SceneFactories.h"
#include "scene/space/BrainSceneView.h"

#include "support/OffscreenGLContext.h"

#include <GL/glew.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;

// The ray the view casts through a window pixel (y upwards).
void ViewRay(BrainSceneView& view, float x, float y, Vector3* origin, Vector3* direction)
{
    // The viewport and the model transform are applied between a push and a pop, so the state read
    // is the view's own and the matrix stack is left as it was found.
    view.ApplyViewport();
    glPushMatrix();
    view.ApplyModelTransform();
    const GLViewState state = CurrentContextStateReader()->ReadViewState();
    glPopMatrix();
    Matrix4 toModel;
    // The model-view times the projection, inverted, takes a window point with a depth back into
    // the model's coordinates.
    MultiplyMatrix(state.modelView, state.projection, &toModel);
    InvertMatrix(toModel, &toModel);
    const int viewport[4] = {view.GetX(), view.GetY(), view.GetWidth(), view.GetHeight()};
    Vector3 farPoint;
    // Two points under the same pixel, at depths -1 and 0, fix the ray: the first is its origin,
    // and the normalized difference between them is its direction.
    Unproject(x, y, -1, toModel, viewport, &origin->x, &origin->y, &origin->z);
    Unproject(x, y, 0, toModel, viewport, &farPoint.x, &farPoint.y, &farPoint.z);
    Subtract(farPoint, *origin, direction);
    Normalize(direction);
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // This run gets a settings folder of its own, removed at the end, so the scene's model does
    // not touch the user's display settings.
    std::filesystem::path settings = std::filesystem::temp_directory_path() / "corvane-scene-pick-settings";
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    // The context comes first and outlives the inner block: the scene needs a current context and
    // installed factories when it is built, and its renderer is released inside the block.
    OffscreenGLContext context;
    InstallSceneFactories();
    {
        bench::SceneFrameScene scene(true, kWidth, kHeight);
        // The first frame loads every mesh.
        scene.Paint();
        BrainSceneRenderer* renderer = scene.GetRenderer();
        // The renderer's first view is the one picked. x is its centre from the left, and y is its
        // centre counted from the top: in a view filling all 700 rows, row 350 from the bottom
        // becomes 699 - 350 = 349.
        BrainSceneView* view = renderer->GetViews().front().get();
        const int x = view->GetX() + view->GetWidth() / 2;
        const int y = kHeight - 1 - (view->GetY() + view->GetHeight() / 2);
        auto* meshSet = dynamic_cast<BrainMeshSet*>(view->GetAtlasSpace()->GetMeshSet());
        std::vector<Vector3> triangles;
        // The buffer lays out the triangles of every mesh entry as three corners each, hence the
        // count divided by 3.
        const bench::MeshBuffer corners(meshSet->GetEntries(), &triangles);
        Vector3 origin;
        Vector3 direction;
        // The ray is cast once, outside the timing, with y turned back to count from the bottom as
        // ViewRay expects.
        ViewRay(*view, static_cast<float>(x), static_cast<float>(kHeight - 1 - y), &origin, &direction);
        std::printf("large demo atlas: %zu mesh triangles\n", triangles.size() / 3);
        auto flatLoop = [&] {
            float nearest = FLT_MAX;
            // The check i + 2 < size skips a trailing part-triangle. nearest stays FLT_MAX only if
            // no triangle gives a smaller value.
            for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
                nearest = std::min(nearest, IntersectRayTriangle(origin, direction, triangles[i], triangles[i + 1],
                                                                 triangles[i + 2]));
            return nearest;
        };
        // The mesh set's culled walk must find what the flat loop finds.
        const float flatNearest = flatLoop();
        // The widest float range goes to all three range arguments, so they narrow nothing and the
        // culled walk over all structures faces the same question as the flat loop.
        const float wide[2] = {-FLT_MAX, FLT_MAX};
        const BrainStructure* hit = nullptr;
        const StructureMask all = scene.GetAtlas()->GetOntology()->CreateFullStructureMask();
        // The two are compared exactly, so any difference between the nearest hits is reported.
        const float setNearest = meshSet->Pick(all, false, origin, direction, wide, wide, wide, &hit);
        std::printf("nearest mesh hit %g, flat loop %g: %s\n", setNearest, flatNearest,
                    setNearest == flatNearest ? "the same" : "DIFFERENT");

        benchmark::RegisterBenchmark("scene_pick_large", [&](benchmark::State& state) {
            // One untimed pick comes first, so work done only on the first pick stays out of the
            // timings.
            view->Pick(x, y, false, renderer->GetMovePlaneTool());
            for (auto _ : state)
                benchmark::DoNotOptimize(view->Pick(x, y, false, renderer->GetMovePlaneTool()));
        })->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("flat_ray_loop_large", [&](benchmark::State& state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(flatLoop());
        })->Unit(benchmark::kMillisecond)->UseRealTime();

        // The recorder keeps each benchmark's seconds by its registered name. The ratio puts the
        // scene pick over the flat loop, and the latency is turned from seconds into milliseconds.
        bench::TimeRecorder recorder;
        benchmark::RunSpecifiedBenchmarks(&recorder);
        std::printf("\nSteady state:\n");
        bench::PrintRatio("scene pick / flat ray loop, large", recorder.Seconds("scene_pick_large"),
                          recorder.Seconds("flat_ray_loop_large"));
        std::printf("%-60s %8.2f\n", "scene pick latency, large (ms; goal under 50)",
                    recorder.Seconds("scene_pick_large") * 1000.0);
    }
    // The folder is removed only after the block ends, once the scene and its model are gone.
    std::filesystem::remove_all(settings);
    benchmark::Shutdown();
    return 0;
}
