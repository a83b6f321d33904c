// 100,000 icosahedron glyphs drawn the way the scene layers draw them, every
// glyph adding its triangles to one open GL_TRIANGLES primitive, against the
// floor: the same triangles from one vertex buffer in one glDrawArrays, in
// the same context and run, into a 1000 x 700 framebuffer on llvmpipe.

#include "BenchSupport.h"
#include "LitOrthoScene.h"

#include "gl/GLBeginEndScope.h"
#include "gl/GLIcosahedron.h"

#include "support/OffscreenFramebuffer.h"
#include "support/OffscreenGLContext.h"

#include <cstdio>
#include <vector>

namespace {

// The frame's size, which GlyphGrid also spreads the glyphs over. The 400 by 250 grid gives
// 100,000 glyphs spaced 2.5 pixels across and 2.8 pixels down.
constexpr int kWidth = 1000;
constexpr int kHeight = 700;
constexpr int kColumns = 400;
constexpr int kRows = 250;
constexpr float kRadius = 1.2f;

// The centre of one glyph in scene coordinates. Here z is always 0.
struct Glyph
{
    float x, y, z;
};

std::vector<Glyph> GlyphGrid()
{
    // The glyphs are laid out row by row, each at the middle of its cell. For example, column 0
    // sits at x = 0.5 * 1000 / 400 = 1.25 and column 399 at x = 998.75.
    std::vector<Glyph> glyphs;
    glyphs.reserve(kColumns * kRows);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column)
            glyphs.push_back({(column + 0.5f) * kWidth / kColumns, (row + 0.5f) * kHeight / kRows, 0});
    }
    return glyphs;
}

// Normal, then position, per vertex, as the glyphs send them.
std::vector<float> InterleavedTriangles(const std::vector<Glyph>& glyphs)
{
    std::vector<float> data;
    // Reserves 20 faces times 3 vertices times 6 floats per glyph, which is 36,000,000 floats for
    // the whole grid.
    data.reserve(glyphs.size() * 20 * 3 * 6);
    const auto& vertices = GLIcosahedron::Vertices();
    for (const Glyph& glyph : glyphs) {
        for (const GLIcosahedron::Face& face : GLIcosahedron::Faces()) {
            for (int index : face) {
                const GLIcosahedron::Vertex& u = vertices[index];
                // Each vertex uses its direction unchanged as its normal. The same direction,
                // scaled by kRadius and moved to the glyph's centre, becomes its position.
                data.insert(data.end(), {u[0], u[1], u[2], u[0] * kRadius + glyph.x, u[1] * kRadius + glyph.y,
                                         u[2] * kRadius + glyph.z});
            }
        }
    }
    return data;
}

// The lit, depth-tested state a layer of glyphs draws in.
void SetUpScene()
{
    // The scene state is set once, before either benchmark, so both draw paths run under the same
    // context state.
    SetUpLitOrthoScene(kWidth, kHeight, 10);
    glColor3f(0.8f, 0.4f, 0.2f);
}

void Clear()
{
    // Clearing depth as well as colour stops the previous frame's depths from rejecting this
    // frame's fragments.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Declared first, so the context is destroyed last, after the framebuffer.
    OffscreenGLContext context;
    OffscreenFramebuffer framebuffer(kWidth, kHeight);
    SetUpScene();

    const std::vector<Glyph> glyphs = GlyphGrid();
    const GLIcosahedron icosahedron;
    auto drawGlyphs = [&] {
        Clear();
        {
            // The scope ends at the closing brace, before glFinish, because glFinish may not be
            // called between glBegin and glEnd.
            GLBeginEndScope triangles(GL_TRIANGLES);
            for (const Glyph& glyph : glyphs)
                icosahedron.Draw(glyph.x, glyph.y, glyph.z, kRadius, false);
        }
        // Waits until the frame is rasterised, so the timed loop counts the drawing and not just
        // the queuing of commands.
        glFinish();
    };

    GLuint buffer = 0;
    GLsizei vertexCount = 0;
    {
        // Held in a block so the copy in main memory is freed once it has been uploaded. Each
        // vertex takes six floats.
        std::vector<float> data = InterleavedTriangles(glyphs);
        vertexCount = static_cast<GLsizei>(data.size() / 6);
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
    }
    auto drawBuffer = [&] {
        Clear();
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        // Both arrays step 6 floats per vertex. With the buffer bound, the pointers are offsets
        // into it: normals start at 0 and positions at 3 floats.
        glNormalPointer(GL_FLOAT, 6 * sizeof(float), nullptr);
        glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
        glDrawArrays(GL_TRIANGLES, 0, vertexCount);
        // Turns the arrays off and unbinds the buffer again, so the shared context is left as
        // drawGlyphs finds it.
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glFinish();
    };

    // Two untimed draws first, so one-off costs of the earliest frames fall outside the
    // measurement.
    auto timed = [](auto draw) {
        return [draw](benchmark::State& state) {
            draw();
            draw();
            for (auto _ : state)
                draw();
        };
    };
    benchmark::RegisterBenchmark("icosahedron_glyphs_one_primitive", timed(drawGlyphs))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("vertex_buffer_draw_arrays", timed(drawBuffer))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    // Deleted after the runs, while the context that owns the buffer still exists.
    glDeleteBuffers(1, &buffer);

    // Prints the glyph path's time as a multiple of the single-buffer floor.
    bench::PrintRatiosTo(recorder, "vertex_buffer_draw_arrays", "one glDrawArrays from a vertex buffer",
                         {{"100,000 icosahedra in one glBegin/glEnd", "icosahedron_glyphs_one_primitive"}});
    return 0;
}
