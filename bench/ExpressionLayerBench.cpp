// The expression point layer of 100,000 points at 1000 x 700 on llvmpipe:
// compiling its per-structure display lists, a steady frame from those lists,
// and a frame while the user drags (octahedra drawn at once), each against
// the floor of the same glyph triangles drawn from one vertex buffer in one
// glDrawArrays, in the same context and run.

#include "BenchSupport.h"
#include "TriangleBuffer.h"
#include "ExpressionPointCloud.h"
#include "LitOrthoScene.h"

#include "data/Expressor.h"
#include "gl/GLIcosahedron.h"
#include "gl/GLOctahedron.h"
#include "scene/layers/ExpressionRenderer.h"

#include "support/OffscreenFramebuffer.h"
#include "support/OffscreenGLContext.h"

#include <GL/glew.h>

#include <array>
#include <vector>

namespace {

// The framebuffer's size in pixels; its 0.7 aspect also sets the height of the orthographic view
// below.
constexpr int kWidth = 1000;
constexpr int kHeight = 700;

// Appends six floats, the normal and then the corner scaled by `scale` and moved to the point, so
// each vertex matches the six-float stride the reserves below count on.
void AddVertex(std::vector<float>& data, const std::array<float, 3>& normal, const std::array<float, 3>& corner,
               float scale, const Expressor& at)
{
    data.insert(data.end(), {normal[0], normal[1], normal[2], corner[0] * scale + at.x, corner[1] * scale + at.y,
                             corner[2] * scale + at.z});
}

// Normal, then position, per vertex, as the layer's glyphs send them.
std::vector<float> Icosahedra(const std::vector<Expressor>& points, float radius)
{
    std::vector<float> data;
    // Per point: 20 faces, 3 corners and 6 floats each, so 360 floats.
    data.reserve(points.size() * 20 * 3 * 6);
    const auto& vertices = GLIcosahedron::Vertices();
    for (const Expressor& point : points) {
        for (const GLIcosahedron::Face& face : GLIcosahedron::Faces()) {
            for (int index : face)
                AddVertex(data, vertices[static_cast<std::size_t>(index)], vertices[static_cast<std::size_t>(index)],
                          radius, point);
        }
    }
    return data;
}

std::vector<float> Octahedra(const std::vector<Expressor>& points, float size)
{
    std::vector<float> data;
    // Per point: 8 faces, 3 corners and 6 floats each, so 144 floats.
    data.reserve(points.size() * 8 * 3 * 6);
    const GLOctahedron octahedron;
    for (const Expressor& point : points) {
        for (int face = 0; face < 8; ++face) {
            for (GLOctahedron::Corner corner : GLOctahedron::Faces()[static_cast<std::size_t>(face)])
                AddVertex(data, octahedron.FaceNormal(face), octahedron.CornerAt(corner), size, point);
        }
    }
    return data;
}

void Clear()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    OffscreenGLContext context;
    OffscreenFramebuffer framebuffer(kWidth, kHeight);

    bench::ExpressionPointCloud cloud;
    const unsigned* size = cloud.atlas->GetSpace(0)->GetDimensions();
    // The space's x-y face fills the width; y keeps the pixels square.
    SetUpLitOrthoScene(size[0], size[0] * static_cast<double>(kHeight) / kWidth, size[2] + 10.0);
    glColor3f(0.8f, 0.4f, 0.2f);

    ExpressionRenderer layer(&cloud.scene, &cloud.dataSet, false);
    // Every glyph takes the first point's size, so the cloud must hold at least one point.
    const float glyphSize = layer.GetGlyphSize(&cloud.points[0]);
    const bench::TriangleBuffer icosahedra(Icosahedra(cloud.points, glyphSize));
    const bench::TriangleBuffer octahedra(Octahedra(cloud.points, 2 * glyphSize));

    bench::RegisterSteadyDraw("layer_list_compile", [&] {
        layer.DrawExpressors(true);
        glFinish();
    });
    bench::RegisterSteadyDraw("layer_steady_frame", [&] {
        Clear();
        cloud.model->SetInteracting(false);
        layer.Draw(false, 0);
        glFinish();
    });
    bench::RegisterSteadyDraw("layer_interacting_frame", [&] {
        Clear();
        cloud.model->SetInteracting(true);
        layer.Draw(false, 0);
        // Interaction is switched off again before the round ends, so any benchmark that runs
        // later starts from the steady path.
        cloud.model->SetInteracting(false);
        glFinish();
    });
    bench::RegisterSteadyDraw("buffer_icosahedra", [&] {
        Clear();
        icosahedra.Draw();
        glFinish();
    });
    bench::RegisterSteadyDraw("buffer_octahedra", [&] {
        Clear();
        octahedra.Draw();
        glFinish();
    });

    bench::TimeRecorder recorder;
    // The recorder keeps each benchmark's median real time by name for the ratios printed below.
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    // Each line prints the layer's time over the buffer's. For example, 12 ms against 4 ms prints
    // 3.00, and "n/a" appears when either benchmark was filtered out or failed.
    bench::PrintRatiosTo(recorder, "buffer_icosahedra", "the same icosahedra from one vertex buffer",
                         {{"list compile of 100,000 icosahedra", "layer_list_compile"},
                          {"steady frame from the lists", "layer_steady_frame"}});
    bench::PrintRatiosTo(recorder, "buffer_octahedra", "the same octahedra from one vertex buffer",
                         {{"interacting frame, octahedra drawn at once", "layer_interacting_frame"}});
    return 0;
}
