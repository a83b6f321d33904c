// The structure meshes of the demo atlas (default and --large, written with
// long triangle strips) as the scene uses them: drawn with every structure
// shown at 1000 x 700 on llvmpipe against the floor of the same triangles
// from one vertex and index buffer under the same lighting; loaded for the
// first time against cat of the same files, less cat's start-up; picked
// against a flat loop of the same ray test over the same triangles. And
// 100,000 stream lines compiled and drawn as tubes against the same vertices
// from one buffer. Work that takes long enough for a single timed round to
// decide its ratio runs in turns with its floor, or in repetitions.

#include "InTurns.h"
#include "LitOrthoScene.h"
#include "MeshBuffer.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "atlas/PointSet.h"
#include "core/MemoryStreamRef.h"
#include "core/RayIntersection.h"
#include "data/BrainExpressionModel.h"
#include "data/MicroarrayExpression.h"
#include "gl/GLVertexColoredMesh.h"
#include "scene/layers/BrainMeshSet.h"
#include "scene/layers/DrawableStreamLines.h"
#include "scene/layers/StreamLineTube.h"

#include "support/OffscreenFramebuffer.h"
#include "support/OffscreenGLContext.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1000;
constexpr int kHeight = 700;
// A folder that survives between runs, so each demo atlas is written by the Python tool only once
// and then reused.
const fs::path kCache = "/tmp/corvane-bench-cache";

// One demo atlas to write and open: key names its cache folder and its benchmarks, name is its
// folder under Atlases, and large adds --large to the writer's command.
struct DemoAtlas
{
    const char* key;
    const char* name;
    bool large;

    // For kDefault this gives /tmp/corvane-bench-cache/meshes-strips-default, and Folder() adds
    // Atlases/Demo Brain beneath it.
    fs::path Root() const { return kCache / (std::string("meshes-strips-") + key); }
    fs::path Folder() const { return Root() / "Atlases" / name; }
};

const DemoAtlas kDefault{"default", "Demo Brain", false};
const DemoAtlas kLarge{"large", "Large Demo", true};

// True when the atlas's Info.xml is already there, or when the writing tool ran without failing;
// TimeProgram gives a negative value on failure.
bool MakeAtlas(const DemoAtlas& demo)
{
    if (fs::exists(demo.Folder() / "Info.xml"))
        return true;
    std::printf("Writing the %s demo atlas into %s (once)...\n", demo.key, demo.Root().c_str());
    std::vector<std::string> command = {CORVANE_BENCH_PYTHON, CORVANE_SOURCE_DIR "/tools/make-demo-atlas", "--name",
                                        demo.name, "--out", demo.Root().string()};
    if (demo.large)
        command.push_back("--large");
    return bench::TimeProgram(command) >= 0;
}

// One open demo atlas with its mesh set and the floor's buffers.
struct MeshScene
{
    // The members are initialised in declaration order: space comes from atlas and set from space,
    // so atlas, space and set must stay declared in that order.
    explicit MeshScene(const DemoAtlas& demo)
        : atlas(std::make_unique<Atlas>(demo.Folder().string())),
          space(atlas->GetSpace(0)),
          set(std::make_unique<BrainMeshSet>(space)),
          all(atlas->GetOntology()->CreateFullStructureMask())
    {
    }

    void SetUpView() const
    {
        const unsigned* size = space->GetDimensions();
        // The projection spans the space's first two dimensions in pixels, and its depth runs from
        // -(size[2] + 10) to +(size[2] + 10).
        SetUpLitOrthoScene(size[0], size[1], size[2] + 10.0);
        glClearColor(0, 0, 0, 1);
    }

    // Every strip triangle of the loaded meshes in the floor's buffers.
    void MakeFloorBuffers() { floor = std::make_unique<bench::MeshBuffer>(set->GetEntries(), &triangles); }

    void DrawSet() const
    {
        // Both draws clear first and end in glFinish, so a clock around either one times the
        // finished rendering, not only the queuing of GL commands.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        set->Draw(all, nullptr, false, 0);
        glFinish();
    }

    void DrawFloor() const
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The floor sets one colour before its draw, so colour tracking gives its triangles that
        // material.
        glColor4f(0.5f, 0.6f, 0.7f, 0.25f);
        floor->Draw();
        glFinish();
    }

    std::unique_ptr<Atlas> atlas;
    AtlasSpace* space;
    std::unique_ptr<BrainMeshSet> set;
    StructureMask all;
    // Stays null until MakeFloorBuffers runs; DrawFloor must not be called before that.
    std::unique_ptr<bench::MeshBuffer> floor;
    // Three corners a triangle, for the flat pick loop.
    std::vector<Vector3> triangles;
};

void LoadEveryMesh(AtlasSpace* space)
{
    // A new BrainMeshSet on each call, so meshes loaded in an earlier turn are not kept in this
    // set; asking every structure's centre makes the set reach each structure's mesh.
    BrainMeshSet set(space);
    const BrainOntology* ontology = space->GetParentAtlas()->GetOntology();
    for (int i = 0; i < ontology->GetStructureCount(); ++i)
        benchmark::DoNotOptimize(set.GetStructureCenter(ontology->GetStructureByIndex(static_cast<unsigned>(i))));
}

std::vector<std::string> CatOfMeshFiles(const DemoAtlas& demo)
{
    // cat's command line with every file in the reference space's Meshes folder, in the order the
    // directory lists them; ProgramWork subtracts a cat of /dev/null as its start-up.
    std::vector<std::string> command = {"cat"};
    for (const fs::directory_entry& file : fs::directory_iterator(demo.Folder() / "Spaces" / "Reference" / "Meshes"))
        command.push_back(file.path().string());
    return command;
}

// Random walks of 12 points in a 100-voxel cube, in the stream-line format.
std::vector<unsigned char> StreamLineFile(int lines)
{
    std::vector<unsigned char> bytes;
    // Appends raw bytes in the host's byte order.
    auto put = [&](const void* data, std::size_t size) {
        const auto* start = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), start, start + size);
    };
    std::uint32_t magic = 0xEEEE0120;
    std::uint16_t version = 2;
    auto count = static_cast<std::uint32_t>(lines);
    // The header: a 4-byte magic, a 2-byte version and a 4-byte count of lines.
    put(&magic, 4);
    put(&version, 2);
    put(&count, 4);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> start(0, 100);
    std::uniform_real_distribution<float> step(-1, 1);
    for (int line = 0; line < lines; ++line) {
        std::uint16_t points = 12;
        // Each line is a 2-byte point count followed by that many points of five floats each.
        put(&points, 2);
        // Three coordinates starting anywhere in the 100-unit cube, then two more values: the
        // fourth starts at 0.1 and the fifth is 500 at every point.
        float point[5] = {start(random), start(random), start(random), 0.1f, 500};
        for (int i = 0; i < points; ++i) {
            put(point, sizeof point);
            // x moves by a step in [-0.5, 1.5], so it drifts by about 0.5 a point, about 5.5 over
            // a line's 11 steps; y and z walk without drift.
            point[0] += step(random) + 0.5f;
            point[1] += step(random);
            point[2] += step(random);
            // The fourth value rises by 0.05 a point and goes back to 0 once the next rise would
            // pass 0.6: 0.1, 0.15, and so on up to about 0.6, then 0, 0.05.
            point[3] = (point[3] + 0.05f) > 0.6f ? 0.0f : point[3] + 0.05f;
        }
    }
    return bytes;
}

constexpr int kColouredVertices = 300000;
constexpr int kSamples = 4000;

// A vertex-coloured mesh of 300,000 vertices, each of one of 4,000 samples,
// in the current ".amsh" layout; structure is the annotation value of all.
fs::path WriteSampledMesh(std::uint32_t structure)
{
    // Written anew on each run into the cache folder, overwriting the file of the previous run.
    fs::path path = kCache / "meshes-sampled.amsh";
    std::ofstream out(path, std::ios::binary);
    auto put = [&](const auto& value) { out.write(reinterpret_cast<const char*>(&value), sizeof value); };
    put(std::uint32_t{0xF00DF00D});
    put(std::uint32_t{1});
    put(std::uint32_t{kColouredVertices});
    for (int i = 0; i < kColouredVertices; ++i) {
        // Six floats a vertex: (0, 0, 1) and then the grid point (i % 600, i / 600, 0), which lays
        // 300,000 vertices out as 500 rows of 600.
        float record[6] = {0, 0, 1, static_cast<float>(i % 600), static_cast<float>(i / 600), 0};
        put(record);
        put(structure);
        // Sample numbers run from 1 to 4,000 (i % 4000 + 1), so sample 0 is never written.
        put(static_cast<std::uint32_t>(i % kSamples + 1));
        put(1.0f);
    }
    // Indices come in groups, each led by a 16-bit count, so a group holds at most 65535; 300,000
    // indices give 5 groups, the last of 300,000 - 4 x 65535 = 37,860.
    constexpr std::uint32_t kGroup = 65535;
    std::uint32_t indices = kColouredVertices / 3 * 3;
    put((indices + kGroup - 1) / kGroup);
    for (std::uint32_t start = 0; start < indices; start += kGroup) {
        auto count = static_cast<std::uint16_t>(std::min(kGroup, indices - start));
        put(count);
        for (std::uint32_t i = start; i < start + count; ++i)
            put(i);
    }
    return path;
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The GL context and framebuffer must exist before any buffer is made or anything drawn, and
    // they live until main returns.
    OffscreenGLContext context;
    OffscreenFramebuffer framebuffer(kWidth, kHeight);

    // Scenes and contestant lists sit behind unique_ptr, so the addresses that the lambdas and
    // RegisterInTurns keep stay fixed when the outer vectors grow.
    std::vector<std::unique_ptr<MeshScene>> scenes;
    std::vector<std::unique_ptr<std::vector<bench::Contestant>>> frames;
    for (const DemoAtlas* demo : {&kDefault, &kLarge}) {
        if (!MakeAtlas(*demo)) {
            std::printf("The %s demo atlas could not be written.\n", demo->key);
            return 1;
        }
        auto scene = std::make_unique<MeshScene>(*demo);
        scene->SetUpView();
        // The set is drawn once before MakeFloorBuffers, which reads the set's entries, so the
        // floor is built from the meshes this first draw has loaded.
        scene->DrawSet();
        scene->MakeFloorBuffers();
        std::printf("%s demo atlas: %zu triangles\n", demo->key, scene->triangles.size() / 3);
        MeshScene* s = scene.get();
        std::string key = demo->key;
        // Contestant 0 is the one-buffer floor and contestant 1 the mesh set; reported = 1 makes
        // the set's frame the iteration time, and the ratios later divide by contestant 0.
        frames.push_back(std::make_unique<std::vector<bench::Contestant>>(std::vector<bench::Contestant>{
            {"frame, one buffer, " + key + " demo atlas", bench::Clocked([s] {
                 // Each turn sets the view again, since the tube benchmarks load a projection of
                 // their own.
                 s->SetUpView();
                 s->DrawFloor();
                 return true;
             })},
            {"frame, mesh set, " + key + " demo atlas", bench::Clocked([s] {
                 s->SetUpView();
                 s->DrawSet();
                 return true;
             })},
        }));
        // A large-atlas frame takes seconds on llvmpipe.
        bench::RegisterInTurns("frames_in_turns_" + key, *frames.back(), demo->large ? 11 : 31, 1);

        // A flat loop over the large atlas takes a second: its repetitions
        // give the median.
        const unsigned* size = s->space->GetDimensions();
        // A ray from below the volume at the centre of its x-y extent, heading along +z with a
        // slight lean in x and y.
        Vector3 origin{size[0] / 2.0f, size[1] / 2.0f, -1000.0f};
        Vector3 direction{0.01f, 0.02f, 1.0f};
        benchmark::RegisterBenchmark(("pick_mesh_set_" + key).c_str(), [s, origin, direction](benchmark::State& state) {
            // The same unbounded range is passed for all three axes.
            const float range[2] = {-FLT_MAX, FLT_MAX};
            for (auto _ : state) {
                const BrainStructure* hit = nullptr;
                benchmark::DoNotOptimize(s->set->Pick(s->all, true, origin, direction, range, range, range, &hit));
            }
        })->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("pick_flat_loop_" + key).c_str(), [s, origin, direction](benchmark::State& state) {
            for (auto _ : state) {
                float best = FLT_MAX;
                const std::vector<Vector3>& t = s->triangles;
                // The test i + 2 < t.size() keeps any trailing partial triangle out of the loop.
                for (std::size_t i = 0; i + 2 < t.size(); i += 3)
                    best = std::min(best, IntersectRayTriangle(origin, direction, t[i], t[i + 1], t[i + 2]));
                benchmark::DoNotOptimize(best);
            }
        })->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
        scenes.push_back(std::move(scene));
    }

    // scenes[1] is the large atlas because the loop above visits kDefault first.
    AtlasSpace* largeSpace = scenes[1]->space;
    std::vector<bench::Contestant> firstLoads = {
        {"cat of the mesh files, large demo atlas", bench::ProgramWork(CatOfMeshFiles(kLarge), {"cat", "/dev/null"})},
        {"first load of every mesh, large demo atlas", bench::Clocked([largeSpace] {
             LoadEveryMesh(largeSpace);
             return true;
         })},
    };
    bench::RegisterInTurns("first_load_in_turns_large", firstLoads, 31, 1);

    // Colouring 300,000 vertices by 4,000 samples, and one pass writing the
    // same colours from a table of the samples' colours.
    Atlas* atlas = scenes[0]->atlas.get();
    // Every sampled vertex and point belongs to the structure at ontology index 2: its
    // annotationId marks the mesh's vertices, and its databaseId marks the sample points.
    const BrainStructure* sampled = atlas->GetOntology()->GetStructureByIndex(2);
    GLVertexColoredMesh coloured(atlas->GetOntology());
    coloured.Load(WriteSampledMesh(sampled->annotationId).c_str());
    BrainExpressionModel model(atlas);
    model.SetExpressionFilter(atlas->GetOntology()->CreateFullStructureMask(), false);
    model.SetExpressionWindow(0, 1, false);
    MicroarrayExpression probe("gene", "GEN", "P1", 77, 1, 1);
    {
        // Sample i gets the value i / 4000, from 0 up to 0.99975, inside the 0 to 1 expression
        // window set above; the point ids 1 to 4,000 match the vertices' sample numbers.
        std::vector<float> values(kSamples);
        auto points = std::make_shared<PointSet>();
        for (int i = 0; i < kSamples; ++i) {
            values[static_cast<std::size_t>(i)] = static_cast<float>(i) / kSamples;
            SamplePoint point;
            point.index = i;
            point.id = i + 1;
            point.structureId = sampled->databaseId;
            points->GetPoints().push_back(point);
        }
        probe.SetSampleValues(values.data(), points, scenes[0]->space);
    }
    AtlasSpace* sampledSpace = scenes[0]->space;
    std::vector<ColoredMeshVertex> vertices = coloured.GetVertices();
    // Indexed by sample number, so it has kSamples + 1 entries with entry 0 unused; the cast to
    // uint8 wraps the red channel, so sample 300 gets 44.
    std::vector<std::array<std::uint8_t, 3>> table(kSamples + 1);
    std::vector<bench::Contestant> colourings = {
        {"one pass writing the same vertex colours", bench::Clocked([&] {
             for (int i = 1; i <= kSamples; ++i)
                 table[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), 0, 0};
             for (ColoredMeshVertex& vertex : vertices) {
                 const std::array<std::uint8_t, 3>& rgb = table[vertex.sample];
                 for (int c = 0; c < 3; ++c)
                     vertex.color[c] = PreShade(rgb[static_cast<std::size_t>(c)], vertex.shade);
             }
             benchmark::DoNotOptimize(vertices.data());
             return true;
         })},
        {"ColorBySamples, 300,000 vertices and 4,000 samples", bench::Clocked([&] {
             coloured.ColorBySamples(&probe, sampledSpace, &model);
             return true;
         })},
    };
    bench::RegisterInTurns("colour_in_turns", colourings, 101, 1);

    // Tubes of 100,000 stream lines: compiled into their list and drawn, and
    // the same vertices from one buffer.
    std::vector<unsigned char> file = StreamLineFile(100000);
    auto lines = std::make_shared<DrawableStreamLines>();
    {
        MemoryStreamRef stream(file.data(), static_cast<std::int64_t>(file.size()));
        lines->Read(stream);
    }
    // The tube vertices are built once, outside every clock, and uploaded to a static buffer that
    // the floor draws.
    GLuint tubeBuffer = 0;
    GLsizei tubeVertices = 0;
    {
        std::vector<StreamLineVertex> vertices;
        for (const StreamLine& line : lines->GetLines())
            AppendStreamLineTube(line, nullptr, 1.0f, &vertices);
        tubeVertices = static_cast<GLsizei>(vertices.size());
        glGenBuffers(1, &tubeBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, tubeBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(StreamLineVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    // x spans 0 to 110, covering starts below 100 plus their drift along x.
    auto tubeView = [] {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 110, 0, 100, -200, 200);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    // Each takes seconds on llvmpipe.
    std::vector<bench::Contestant> tubes = {
        {"100,000 stream-line tube vertices from one buffer", bench::Clocked([&] {
             tubeView();
             glBindBuffer(GL_ARRAY_BUFFER, tubeBuffer);
             glEnableClientState(GL_COLOR_ARRAY);
             glEnableClientState(GL_NORMAL_ARRAY);
             glEnableClientState(GL_VERTEX_ARRAY);
             // These offsets read each StreamLineVertex as four colour floats, then three normal
             // floats at float 4, then the position at float 7.
             glColorPointer(4, GL_FLOAT, sizeof(StreamLineVertex), nullptr);
             glNormalPointer(GL_FLOAT, sizeof(StreamLineVertex), reinterpret_cast<const void*>(4 * sizeof(float)));
             glVertexPointer(3, GL_FLOAT, sizeof(StreamLineVertex), reinterpret_cast<const void*>(7 * sizeof(float)));
             glDrawArrays(GL_TRIANGLES, 0, tubeVertices);
             glDisableClientState(GL_VERTEX_ARRAY);
             glDisableClientState(GL_NORMAL_ARRAY);
             glDisableClientState(GL_COLOR_ARRAY);
             glBindBuffer(GL_ARRAY_BUFFER, 0);
             glFinish();
             return true;
         })},
        {"100,000 stream-line tubes compiled and drawn", bench::Clocked([&] {
             tubeView();
             // Contestant 1, the reported time, compiles the tubes and draws them; the next
             // contestant draws the list this one has just compiled.
             lines->Draw(true, nullptr);
             glFinish();
             return true;
         })},
        {"100,000 stream-line tubes from their list", bench::Clocked([&] {
             tubeView();
             lines->Draw(false, nullptr);
             glFinish();
             return true;
         })},
    };
    // Each of the three takes seconds on llvmpipe, so 5 turns decide the medians.
    bench::RegisterInTurns("tubes_in_turns", tubes, 5, 1);

    // The recorder keeps the repetition results that PrintRatiosTo compares below.
    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    for (std::size_t i = 0; i < frames.size(); ++i) {
        // frames[0] holds the default atlas's contestants and frames[1] the large one's, by the
        // loop's order.
        const std::string key = i == 0 ? kDefault.key : kLarge.key;
        bench::PrintMedianRatios(*frames[i], 0, "the same triangles from one vertex and index buffer");
        // Contestant 1's median is the mesh-set frame in seconds, so a median of 0.05 s prints as
        // 20.0 frames a second.
        double frame = (*frames[i])[1].Median();
        if (frame > 0)
            std::printf("%-60s %8.1f\n", ("frames a second, " + key + " demo atlas").c_str(), 1.0 / frame);
        bench::PrintRatiosTo(recorder, "pick_flat_loop_" + key, "a flat loop of the ray test over the same triangles",
                             {{"mesh set pick, " + key + " demo atlas", "pick_mesh_set_" + key}});
    }
    bench::PrintMedianRatios(firstLoads, 0, "cat of the same files, less its start-up");
    bench::PrintMedianRatios(colourings, 0, "one pass writing the same vertex colours");
    bench::PrintMedianRatios(tubes, 0, "the same tube vertices from one buffer");
    // The tube buffer is deleted while the GL context still exists, before the context is
    // destroyed at the end of main.
    glDeleteBuffers(1, &tubeBuffer);
    return 0;
}
