// A whole frame of an atlas window's scene at 1000 x 700 on llvmpipe, drawn
// through the scene renderer: the default and the large demo atlas, every
// structure shown, the three section planes, without and with one data set
// of 100,000 points. The floor of each case is a minimal program that draws
// the same mesh triangles and glyph triangles from buffers in the same
// viewport and transform, in the same context and run.

#include "BenchSupport.h"
#include "MeshBuffer.h"
#include "TriangleBuffer.h"
#include "SceneFrameScene.h"

#include "atlas/AtlasSpace.h"
#include "data/Expressor.h"
#include "gl/GLIcosahedron.h"
#include "scene/BrainMeshSet.h"
#include "scene/BrainSceneView.h"
#include "scene/ExpressionRenderer.h"
#include "scene/SceneFactories.h"
#include "scene/StructureMeshEntry.h"

#include "support/OffscreenGLContext.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;

void AddVertex(std::vector<float>& data, const float normal[3], const float position[3])
{
    data.insert(data.end(), {normal[0], normal[1], normal[2], position[0], position[1], position[2]});
}

// The icosahedra the expression layer draws, one a point.
std::vector<float> GlyphTriangles(GeneExpression* dataSet, AtlasSpace* space, ExpressionRenderer* layer)
{
    std::vector<float> data;
    const std::vector<Expressor>& points = *dataSet->GetExpressors(space);
    data.reserve(points.size() * 20 * 3 * 6);
    const auto& corners = GLIcosahedron::Vertices();
    for (const Expressor& point : points) {
        float radius = layer->GetGlyphSize(&point);
        for (const GLIcosahedron::Face& face : GLIcosahedron::Faces()) {
            for (int index : face) {
                const auto& corner = corners[static_cast<std::size_t>(index)];
                const float position[3] = {corner[0] * radius + point.x, corner[1] * radius + point.y,
                                           corner[2] * radius + point.z};
                AddVertex(data, corner.data(), position);
            }
        }
    }
    return data;
}

// One benchmark case: the renderer's frame and its floor.
struct FrameCase
{
    FrameCase(bool large, bool points) : scene(large, kWidth, kHeight)
    {
        if (points)
            scene.AddPointDataSet();
        scene.Paint();
        BrainSceneView* view = scene.GetRenderer()->GetViews().front().get();
        AtlasSpace* space = view->GetAtlasSpace();
        meshes = std::make_unique<bench::MeshBuffer>(static_cast<BrainMeshSet*>(space->GetMeshSet())->GetEntries());
        if (points) {
            auto layer = view->GetExpressionLayers().begin();
            if (layer == view->GetExpressionLayers().end())
                throw std::runtime_error("The scene made no expression layer.");
            glyphs = std::make_unique<bench::TriangleBuffer>(GlyphTriangles(layer->first, space, layer->second.get()));
        }
    }

    void DrawFloor()
    {
        BrainSceneView* view = scene.GetRenderer()->GetViews().front().get();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view->ApplyViewport();
        scene.GetRenderer()->PositionLights();
        view->ApplyModelTransform();
        glColor4f(0.5f, 0.6f, 0.7f, 1);
        meshes->Draw();
        if (glyphs) {
            glColor4f(0.8f, 0.4f, 0.2f, 1);
            glyphs->Draw();
        }
        glFinish();
    }

    bench::SceneFrameScene scene;
    std::unique_ptr<bench::MeshBuffer> meshes;
    std::unique_ptr<bench::TriangleBuffer> glyphs;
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
        cases.push_back(std::make_unique<FrameCase>(key.large, key.points));
        FrameCase* c = cases.back().get();
        std::printf("%s: %d mesh triangles, %d glyph triangles\n", key.name.c_str(), c->meshes->Triangles(),
                    c->glyphs ? c->glyphs->Triangles() : 0);
        bench::RegisterSteadyDraw("frame_" + key.name, [c] { c->scene.Paint(); });
        bench::RegisterSteadyDraw("floor_" + key.name, [c] { c->DrawFloor(); });
    }

    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    std::printf("\nRatios in the steady state (1 is as fast as the same triangles from buffers):\n");
    for (const Key& key : keys)
        bench::PrintRatio("scene frame / floor, " + key.name, recorder.Seconds("frame_" + key.name),
                          recorder.Seconds("floor_" + key.name));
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
