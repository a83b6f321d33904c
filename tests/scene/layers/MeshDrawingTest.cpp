/*
 * Drawing tests for the vertex-coloured mesh, line sets, stream lines with their tube meshes, and
 * the atlas mesh set. Drawing clears a 16-pixel framebuffer and sets an unlit orthographic view;
 * Lit and At read pixels back. Stream-line data are built in memory as a header followed by, for
 * each line, a point count and five floats a point, then read through MemoryStreamRef. The tests
 * read vertex buffers back with glGetBufferSubData, check that display lists and baked colours
 * persist until rebuilt, and compare tube-mesh pixels with lines sent vertex by vertex.
 */
#include "../../scenelogic/MeshSetFixture.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "core/MemoryStreamRef.h"
#include "gl/GLLines.h"
#include "gl/GLNames.h"
#include "gl/GLVertexColoredMesh.h"
#include "gl/SoftwareRenderer.h"
#include "scene/layers/BrainMeshSet.h"
#include "scene/layers/DrawableStreamLines.h"
#include "scene/layers/StreamLineTube.h"

#include "support/OffscreenFramebuffer.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Draws over -2..2 in x and y, looking down z, on black without lighting.
class Drawing
{
public:
    Drawing()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Sixteen pixels over four units make a pixel a quarter unit, so (0, 0) falls on the
        // corner between pixels 7 and 8 on both axes.
        glOrtho(-2, 2, -2, 2, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // Pixels that are not black.
    int Lit() const
    {
        std::vector<std::uint32_t> pixels = framebuffer.ReadPixels();
        return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) {
            // The alpha byte is masked off, so opaque black counts as unlit.
            return (p & 0xFFFFFF) != 0;
        }));
    }

    std::uint32_t At(int x, int y) const { return framebuffer.ReadPixels()[y * framebuffer.Width() + x]; }

    OffscreenFramebuffer framebuffer{16, 16};
};

std::vector<ColoredMeshVertex> BufferContent(const GLVertexColoredMesh& mesh)
{
    std::vector<ColoredMeshVertex> content(mesh.GetVertices().size());
    // Reads back the GPU copy of the vertices, sized by the stored vertex count, and unbinds
    // afterwards so no later draw finds this buffer bound.
    glBindBuffer(GL_ARRAY_BUFFER, mesh.GetVertexBuffer());
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(content.size() * sizeof(ColoredMeshVertex)),
                       content.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return content;
}

// current.amsh over a black view, structure 2 at hand for highlighting.
class ColoredMeshDrawing : public testing::Test
{
protected:
    ColoredMeshDrawing()
    {
        mesh.Load(MeshFixture("current.amsh").c_str());
        // second is the structure with annotation id 2, passed to Draw as the one to highlight.
        second.annotationId = 2;
    }

    Drawing drawing;
    GLVertexColoredMesh mesh{nullptr};
    BrainStructure second;
};

TEST_F(ColoredMeshDrawing, HighlightIsGreenInTheBufferOnlyAndSurvivesRecolouring)
{
    mesh.Draw(&second, false, 0);
    ASSERT_NE(mesh.GetVertexBuffer(), 0u);

    std::vector<ColoredMeshVertex> buffer = BufferContent(mesh);
    // Vertex 3 is expected to carry the highlight in the buffer (green 204, red 0, alpha 63) and
    // vertex 0 not. The stored vertex keeps its green of 32.
    EXPECT_EQ(buffer[3].color[1], 204);
    EXPECT_EQ(buffer[3].color[0], 0);
    EXPECT_EQ(buffer[3].color[3], 63);
    EXPECT_EQ(buffer[0].color[1], 220);
    EXPECT_EQ(mesh.GetVertices()[3].color[1], 32);

    const unsigned char blue[4] = {10, 20, 200, 255};
    // After recolouring, the redraw keeps the highlight on vertex 3 and gives vertex 0 the new
    // blue.
    mesh.SetColor(blue);
    mesh.Draw(&second, false, 0);
    buffer = BufferContent(mesh);
    EXPECT_EQ(buffer[3].color[1], 204);
    EXPECT_EQ(buffer[0].color[2], 200);

    // Taking the highlight away puts the stored colour back.
    mesh.Draw(nullptr, false, 0);
    EXPECT_EQ(BufferContent(mesh)[3].color[1], mesh.GetVertices()[3].color[1]);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_GT(drawing.Lit(), 0);
}

TEST_F(ColoredMeshDrawing, SelectionPassLeavesTheBuffersAlone)
{
    // Mesa's selection mode leaks in the driver, so the pass runs in render
    // mode, where the names are ignored.
    mesh.Draw(nullptr, true, 100);
    // A selection pass creates no vertex or element buffer, yet the mesh still reaches the pixels.
    EXPECT_EQ(mesh.GetVertexBuffer(), 0u);
    EXPECT_EQ(mesh.GetElementBuffer(), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_GT(drawing.Lit(), 0);
}

TEST_F(ColoredMeshDrawing, ImmediatePathShowsTheHighlightOpaque)
{
    MeshDrawingCapabilities old;
    // Without version15 the mesh takes a path that makes no vertex buffer. There, 0xFF00CC00
    // expects the highlight green at alpha 255.
    old.version15 = false;
    mesh.SetDrawingCapabilities(old);
    mesh.Draw(&second, false, 0);
    EXPECT_EQ(mesh.GetVertexBuffer(), 0u);
    // The triangle's inside near the corner (0, 0): pixel column 8, row 7.
    EXPECT_EQ(drawing.At(8, 7), 0xFF00CC00u);
}

TEST(LineSetDrawing, CompilesItsListOnceAndDrawsSegments)
{
    Drawing drawing;
    GLLines lines(nullptr);
    lines.Load(MeshFixture("lines.ls").c_str());
    glColor3f(1, 1, 1);
    lines.Draw(nullptr, false, 0);
    // The second draw, after the colour clear, is expected to light the same number of pixels from
    // the list compiled by the first.
    int first = drawing.Lit();
    EXPECT_GT(first, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    lines.Draw(nullptr, false, 0);
    EXPECT_EQ(drawing.Lit(), first);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(StreamLineDrawing, TubesAndFastLinesReachThePixels)
{
    StreamLinePoints line(2);
    line[0].position = {-1.5f, 0, 0};
    line[1].position = {1.5f, 0, 0};
    // The line runs along y = 0 from x = -1.5 to 1.5, so at width 4 it is expected to cover pixel
    // (8, 7) in red.
    line[0].normal = line[1].normal = {0, 1, 0};
    line[0].a = line[1].a = 1;
    const float red[3] = {1, 0, 0};
    for (bool fast : {false, true}) {
        Drawing drawing;
        DrawStreamLine(line, red, fast, 4.0f);
        EXPECT_GT(drawing.Lit(), 0) << fast;
        EXPECT_EQ(drawing.At(8, 7) & 0xFF, 0xFFu) << fast;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

template <class Value> void AppendBytes(const Value& value, std::vector<unsigned char>* bytes)
{
    // Copies the value's bytes as laid out in memory, so numbers are written in host byte order.
    const auto* start = reinterpret_cast<const unsigned char*>(&value);
    bytes->insert(bytes->end(), start, start + sizeof value);
}

// Two straight lines across the view, in the stream-line format.
std::vector<unsigned char> TwoLines()
{
    std::vector<unsigned char> bytes;
    auto put = [&](const auto& value) { AppendBytes(value, &bytes); };
    // The header is a 32-bit tag, a 16-bit 2 and the 32-bit line count. Each line is then a 16-bit
    // point count followed by five floats a point.
    put(std::uint32_t{0xEEEE0120});
    put(std::uint16_t{2});
    put(std::uint32_t{2});
    for (float y : {-0.05f, 0.05f}) {
        put(std::uint16_t{2});
        for (float x : {-1.9f, 1.9f}) {
            const float point[5] = {x, y, 0, 1, 0};
            put(point);
        }
    }
    return bytes;
}

TEST(StreamLineDrawing, ColourIsBakedIntoTheMeshUntilRebuilt)
{
    std::vector<unsigned char> file = TwoLines();
    const float red[3] = {1, 0, 0};
    const float green[3] = {0, 1, 0};
    for (StreamLineMeshSource source : {StreamLineMeshSource::ClientMemory, StreamLineMeshSource::BufferObjects}) {
        DrawableStreamLines lines;
        lines.SetMeshSource(source);
        MemoryStreamRef stream(file.data(), static_cast<std::int64_t>(file.size()));
        lines.Read(stream);
        struct Step { const float* rgb; bool rebuild; std::uint32_t expected; };
        // Red is drawn first, then green without a rebuild, which is expected to stay red, then
        // green with a rebuild. A fresh Drawing clears the framebuffer at each step, and
        // 0xFF0000FF is opaque red.
        for (Step step :
             {Step{red, false, 0xFF0000FFu}, Step{green, false, 0xFF0000FFu}, Step{green, true, 0xFF00FF00u}}) {
            Drawing drawing;
            lines.Draw(step.rebuild, step.rgb);
            EXPECT_EQ(drawing.At(8, 7), step.expected) << static_cast<int>(source);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
}

// Random walks with repeated points, in the stream-line format, over -2..2.
std::vector<unsigned char> TangledLines()
{
    std::vector<unsigned char> bytes;
    auto put = [&](const auto& value) { AppendBytes(value, &bytes); };
    // The fixed seed gives the same walks on every run.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> start(-1.8f, 1.8f);
    std::uniform_real_distribution<float> step(-0.4f, 0.4f);
    std::uniform_real_distribution<float> value(0, 0.8f);
    constexpr int kLines = 60;
    put(std::uint32_t{0xEEEE0120});
    put(std::uint16_t{2});
    put(std::uint32_t{kLines});
    for (int line = 0; line < kLines; ++line) {
        // Point counts cycle from 1 to 9, so some lines hold a single point.
        auto count = static_cast<std::uint16_t>(1 + line % 9);
        put(count);
        float point[5] = {start(random), start(random), start(random), value(random), 0};
        for (int i = 0; i < count; ++i) {
            put(point);
            // When i % 4 is 2 the position stays put, so the next point repeats it; the fourth
            // value is drawn anew for every point.
            for (int axis = 0; axis < 3 && i % 4 != 2; ++axis)
                point[axis] += step(random);
            point[3] = value(random);
        }
    }
    return bytes;
}

// The tube mesh, from memory and from buffer objects alike, lights the same
// pixels, to the bit, as the lines sent vertex by vertex, with depth test and
// lighting on, and leaves the buffer bindings as it found them. The software
// renderer of the tests keeps the mesh in memory unless told otherwise.
TEST(StreamLineDrawing, TubeMeshFromEitherSourceMatchesTheLinesSentOneByOne)
{
    std::vector<unsigned char> file = TangledLines();
    DrawableStreamLines lines;
    MemoryStreamRef stream(file.data(), static_cast<std::int64_t>(file.size()));
    lines.Read(stream);
    const float rgb[3] = {0.2f, 0.5f, 0.9f};
    // Each render gets its own 96-pixel framebuffer and the same state: depth test, lighting,
    // colour material, a 30-degree turn about (1, 1, 0), and a current colour the draw must leave
    // unchanged.
    auto render = [&](bool mesh) {
        OffscreenFramebuffer framebuffer(96, 96);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2, 2, -2, 2, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(30, 1, 1, 0);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_COLOR_MATERIAL);
        glColor3f(0.5f, 0.25f, 0.125f);
        if (mesh)
            lines.Draw(true, rgb);
        else
            lines.DrawLines(rgb);
        GLfloat current[4];
        glGetFloatv(GL_CURRENT_COLOR, current);
        EXPECT_EQ(current[1], 0.25f) << "the current colour is kept";
        // Turning the state off again lets the next render start from the same state.
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_LIGHT0);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return framebuffer.ReadPixels();
    };
    std::vector<std::uint32_t> expected = render(false);
    auto lit = std::count_if(expected.begin(), expected.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; });
    // At least a tenth of the 9216 pixels, so more than 921, must be lit, so matching images
    // cannot both be blank.
    EXPECT_GT(lit, 96 * 96 / 10);

    // The expected false for ByRenderer rests on this renderer.
    ASSERT_TRUE(IsCurrentRendererSoftware());
    GLuint name = 0;
    glGenBuffers(1, &name);
    // An unrelated buffer is bound to GL_ARRAY_BUFFER before each draw, so the check shows that
    // the draw restores that binding rather than merely leaving zero.
    GLName elsewhere(GLNameKind::Buffer, name);
    struct Case { StreamLineMeshSource source; bool fromBuffers; };
    for (Case c : {Case{StreamLineMeshSource::ClientMemory, false}, Case{StreamLineMeshSource::BufferObjects, true},
                   Case{StreamLineMeshSource::ByRenderer, false}}) {
        lines.SetMeshSource(c.source);
        glBindBuffer(GL_ARRAY_BUFFER, elsewhere.Get());
        EXPECT_EQ(render(true), expected) << static_cast<int>(c.source);
        EXPECT_EQ(lines.DrawsFromBufferObjects(), c.fromBuffers) << static_cast<int>(c.source);
        GLint arrayBuffer = 0;
        GLint elementBuffer = 0;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
        EXPECT_EQ(arrayBuffer, static_cast<GLint>(elsewhere.Get()));
        EXPECT_EQ(elementBuffer, 0);
        // Unbinds so no buffer stays bound after the loop.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
}

// The empty subclass gives these tests their own suite name over MeshSetTest.
class MeshSetDrawing : public MeshSetTest
{
};

TEST_F(MeshSetDrawing, DemoAtlasMeshesAppearAndCompileOnce)
{
    OffscreenFramebuffer framebuffer(32, 32);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const unsigned* size = Space()->GetDimensions();
    // The view fits the atlas space's x and y dimensions into the 32-pixel framebuffer.
    glOrtho(0, size[0], 0, size[1], -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    BrainMeshSet set(Space());
    StructureMask all = atlas->GetOntology()->CreateFullStructureMask();
    set.Draw(all, nullptr, false, 0);
    // Entry 1's display list is expected to be made on the first draw and kept, under the same
    // name, through the second.
    const StructureMeshEntry& root = set.GetEntries()[1];
    ASSERT_TRUE(root.loaded);
    GLuint list = root.displayList.Get();
    EXPECT_NE(list, 0u);
    set.Draw(all, nullptr, false, 0);
    EXPECT_EQ(root.displayList.Get(), list);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    std::vector<std::uint32_t> pixels = framebuffer.ReadPixels();
    auto lit = std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; });
    // Lit pixels must be more than an eighth of 1024, that is 128, and fewer than all of them.
    EXPECT_GT(lit, 32 * 32 / 8);
    EXPECT_LT(lit, 32 * 32);
}

}
