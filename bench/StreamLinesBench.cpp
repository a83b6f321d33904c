// The stream lines of a 100 MB file of dense tracer paths: reading it, and
// drawing its lines as tubes.
//
// Reading, from memory and from the file, alternates round by round with
// `cat` of the same file into /dev/null and with `cat` of an empty file,
// whose time is what starting cat costs: the medians of the rounds compare
// our read with cat's whole run and with its own work (the difference).
//
// Tubes, lit at 1000 x 700 on llvmpipe, with the mesh in memory and in
// buffer objects: the first build of a freshly read set with its draw, a
// rebuild of a built set with its draw, and a draw alone, against the same
// triangles drawn from vertex buffers, one call each. The first build fills
// fresh memory and a rebuild reuses it, so they are timed apart.
//
// The file is made once with numpy and kept in a cache folder under /tmp.
#include "BenchSupport.h"
#include "LitOrthoScene.h"

#include "core/FileStream.h"
#include "core/MemoryStream.h"
#include "scene/layers/DrawableStreamLines.h"
#include "scene/layers/StreamLineTube.h"

#include "support/OffscreenFramebuffer.h"
#include "support/OffscreenGLContext.h"

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The data file and the empty file share one cache folder. GenerateOnce creates that folder when
// it first makes the empty file, so the Python script can write the data file into it.
const fs::path kFile = "/tmp/corvane-bench-cache/streamlines/lines-100mb.sl";
const fs::path kEmptyFile = "/tmp/corvane-bench-cache/streamlines/empty";
// The offscreen framebuffer in main and the scene set up by TubeView both use this 1000 x 700
// size, so the two must stay in step.
constexpr int kWidth = 1000;
constexpr int kHeight = 700;

// The empty file is made whenever it is absent, even if the data file already exists. The script
// then runs only when the data file is missing. A failed run throws, so main never goes on to read
// a file that is not there.
void GenerateOnce()
{
    if (!fs::exists(kEmptyFile)) {
        fs::create_directories(kEmptyFile.parent_path());
        // A temporary ofstream opens and closes at once, leaving a zero-byte file; cat of it costs
        // only cat's start-up.
        std::ofstream{kEmptyFile};
    }
    if (fs::exists(kFile))
        return;
    std::printf("Writing %s once; later runs reuse it.\n", kFile.c_str());
    std::string script = std::string(CORVANE_SOURCE_DIR) + "/tests/fixtures/make_stream_lines_bench.py";
    // A negative time from TimeProgram is taken to mean the script did not run to completion.
    if (bench::TimeProgram({CORVANE_BENCH_PYTHON, script, kFile.string()}) < 0.0)
        throw std::runtime_error("Could not write the benchmark's stream-line file.");
}

// The stream is sized from the file and filled in one Read. Later reads from memory then parse
// from RAM, with no disk or page-cache work in their times.
MemoryStream WholeFile(const std::string& path)
{
    FileStream file(path.c_str(), std::ios::in | std::ios::binary);
    MemoryStream memory(file.Size());
    file.Read(memory.Data(), memory.DataSize());
    return memory;
}

// steady_clock is used so that adjustments of the system clock cannot bend a measured time.
template <class Work> double Seconds(Work work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The values are taken by copy because they are sorted. With {3, 1, 2}, middle is 1 and the median
// is 2. With {4, 1, 3, 2}, middle is 2 and the median is (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Medians of the alternating rounds, in seconds.
struct ReadTimes
{
    // Our parse of the MemoryStream loaded once in main.
    double memory = 0;
    // Our parse straight from the file path through ReadFile.
    double file = 0;
    // The whole run of cat on the 100 MB file.
    double cat = 0;
    // cat of the empty file, which is taken as the cost of starting cat.
    double catStart = 0;
    // Largest minus smallest of the per-round ratios of memory read to cat, a measure of how
    // steady the comparison is.
    double spread = 0;
};

// AlternateReads fills this while the benchmarks run, and PrintReadRatios reads it afterwards. Its
// cat field stays 0 when the read benchmark is filtered out or stops on a failed cat.
ReadTimes g_read;

// One round is our read from memory, our read from the file, cat of the
// file and cat of nothing, in that order; the first round is untimed.
void AlternateReads(benchmark::State& state, MemoryStream& memory, const std::string& path, int rounds)
{
    // Seek(0) rewinds the shared stream, because every round and ReadTubes read it from the start.
    // DoNotOptimize on the lines' data keeps the parse from being optimised away.
    auto readMemory = [&] {
        memory.Seek(0);
        ProjectionStreamLines lines;
        lines.Read(memory);
        benchmark::DoNotOptimize(lines.GetLines().data());
    };
    auto readFile = [&] {
        ProjectionStreamLines lines;
        lines.ReadFile(path.c_str());
        benchmark::DoNotOptimize(lines.GetLines().data());
    };
    // The benchmark is registered with Iterations(1), so this body runs once and every round
    // happens inside that one iteration.
    for (auto _ : state) {
        std::vector<double> ours;
        std::vector<double> fromFile;
        std::vector<double> cat;
        std::vector<double> catStart;
        // `<=` gives rounds + 1 passes. Pass 0 only warms caches and is dropped. With the default
        // of 11, there are 12 passes, 11 are kept, and each median is the 6th sorted value.
        for (int round = 0; round <= rounds; ++round) {
            double m = Seconds(readMemory);
            double f = Seconds(readFile);
            double c = bench::TimeProgram({"cat", path});
            double s = bench::TimeProgram({"cat", kEmptyFile.string()});
            // The first failed cat ends the benchmark before g_read is written, so PrintReadRatios
            // prints nothing.
            if (c < 0 || s < 0) {
                state.SkipWithError("cat did not run");
                return;
            }
            if (round == 0)
                continue;
            ours.push_back(m);
            fromFile.push_back(f);
            cat.push_back(c);
            catStart.push_back(s);
        }
        // spread is filled in just below, from the paired per-round ratios.
        g_read = {Median(ours), Median(fromFile), Median(cat), Median(catStart), 0};
        std::vector<double> ratios;
        // Each memory read is divided by the cat run of its own round, so a slow phase of the
        // machine weighs on both sides of that ratio.
        for (std::size_t i = 0; i < ours.size(); ++i)
            ratios.push_back(ours[i] / cat[i]);
        std::sort(ratios.begin(), ratios.end());
        g_read.spread = ratios.back() - ratios.front();
        // The manual time reported to the library is the median memory read, not the time of the
        // whole loop of rounds.
        state.SetIterationTime(g_read.memory);
    }
}

void PrintReadRatios()
{
    // A cat time of 0 means the read benchmark left no results, so the report is skipped.
    if (g_read.cat <= 0)
        return;
    std::printf("\nReading 100 MB, medians of alternating rounds (ms): ours from memory %.1f, from the file %.1f;"
                " cat %.1f, of which starting it %.1f\n",
                g_read.memory * 1e3, g_read.file * 1e3, g_read.cat * 1e3, g_read.catStart * 1e3);
    // This is cat's time spent beyond its own start-up. For example, a 60 ms cat with a 2 ms start
    // gives 58 ms.
    double catWork = g_read.cat - g_read.catStart;
    bench::PrintRatio("Read from a MemoryStream / cat", g_read.memory, g_read.cat);
    bench::PrintRatio("Read from a FileStream / cat", g_read.file, g_read.cat);
    bench::PrintRatio("Read from a MemoryStream / cat's own work", g_read.memory, catWork);
    bench::PrintRatio("Read from a FileStream / cat's own work", g_read.file, catWork);
    std::printf("%-60s %8.2f\n", "spread of the per-round ratio to cat (max - min)", g_read.spread);
}

// Every tube benchmark and the floor call this inside their timed part, so clearing and scene
// set-up weigh on both equally. After the scale and the shift, model x from 0 to 100 lands on
// pixels 250 to 750, centred at kWidth / 2. Model y from 0 to 100 lands on pixels 100 to 600,
// centred at kHeight / 2.
void TubeView()
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetUpLitOrthoScene(kWidth, kHeight, 400);
    glTranslated(kWidth / 2.0 - 250, kHeight / 2.0 - 250, 0);
    glScaled(5, 5, 1);
}

// The floor: every tube triangle of the drawn lines in vertex buffers of
// at most 512 MiB, each drawn with one call (llvmpipe fails on buffers past
// 2 GiB, and these triangles take 2.8 GB).
class TubeFloor
{
public:
    // Every step-th line is used, with step taken from StreamLineDrawStep for the line count, and
    // each is turned into its tube by AppendStreamLineTube. Tubes are packed into chunks. When a
    // tube would push the current chunk past the limit, the chunk is uploaded first, so no tube is
    // split across two buffers.
    explicit TubeFloor(const DrawableStreamLines& lines)
    {
        // 512 MiB divided by the vertex size, rounded down to a multiple of 3 so every chunk holds
        // whole triangles. With a 40-byte vertex this is 536870912 / 40 = 13421772 vertices, which
        // is already a multiple of 3.
        constexpr std::size_t kChunkVertices = (std::size_t{512} << 20) / sizeof(StreamLineVertex) / 3 * 3;
        const auto& all = lines.GetLines();
        std::size_t step = StreamLineDrawStep(all.size());
        std::vector<StreamLineVertex> vertices;
        vertices.reserve(kChunkVertices);
        std::vector<StreamLineVertex> tube;
        // The integer division keeps i * step below all.size().
        for (std::size_t i = 0; i < all.size() / step; ++i) {
            tube.clear();
            AppendStreamLineTube(all[i * step], nullptr, 1.0f, &tube);
            if (vertices.size() + tube.size() > kChunkVertices)
                Upload(&vertices);
            vertices.insert(vertices.end(), tube.begin(), tube.end());
        }
        // This uploads the last, partly filled chunk. Upload ignores an empty vector, so no
        // zero-count buffer is made.
        Upload(&vertices);
    }
    // The GL context must still be current here. In main, the context is declared before the
    // floor, so the floor is destroyed first.
    ~TubeFloor()
    {
        for (const Chunk& chunk : chunks)
            glDeleteBuffers(1, &chunk.buffer);
    }

    // The array pointers are set again after each bind because, with a buffer bound, they are read
    // as offsets into that buffer. Each chunk is drawn with one glDrawArrays call.
    void Draw() const
    {
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        constexpr GLsizei stride = sizeof(StreamLineVertex);
        for (const Chunk& chunk : chunks) {
            glBindBuffer(GL_ARRAY_BUFFER, chunk.buffer);
            glColorPointer(4, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(StreamLineVertex, color)));
            glNormalPointer(GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(StreamLineVertex, normal)));
            glVertexPointer(3, GL_FLOAT, stride,
                            reinterpret_cast<const void*>(offsetof(StreamLineVertex, position)));
            glDrawArrays(GL_TRIANGLES, 0, chunk.count);
        }
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        // Unbinding here stops later client-memory draws from having their pointers read as
        // offsets into this buffer.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    // Counts are summed in size_t because the whole set, about 2.8 GB of vertices, goes past what
    // one GLsizei chunk count can hold.
    std::size_t Triangles() const
    {
        std::size_t vertices = 0;
        for (const Chunk& chunk : chunks)
            vertices += static_cast<std::size_t>(chunk.count);
        return vertices / 3;
    }

private:
    struct Chunk
    {
        GLuint buffer;
        GLsizei count;
    };

    // clear() keeps the vector's capacity, so the 512 MiB reserved in the constructor is reused
    // for the next chunk.
    void Upload(std::vector<StreamLineVertex>* vertices)
    {
        if (vertices->empty())
            return;
        // The count fits a GLsizei because a chunk holds at most kChunkVertices vertices.
        Chunk chunk{0, static_cast<GLsizei>(vertices->size())};
        glGenBuffers(1, &chunk.buffer);
        glBindBuffer(GL_ARRAY_BUFFER, chunk.buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices->size() * sizeof(StreamLineVertex)),
                     vertices->data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        chunks.push_back(chunk);
        vertices->clear();
    }

    std::vector<Chunk> chunks;
};

struct TubeSource
{
    const char* name;
    StreamLineMeshSource source;
};

// The order here sets the column order of the report table in main, memory first and then buffers.
constexpr TubeSource kTubeSources[] = {{"memory", StreamLineMeshSource::ClientMemory},
                                       {"buffers", StreamLineMeshSource::BufferObjects}};

std::string TubeBenchmark(const TubeSource& source, const char* measure)
{
    return std::string("Tubes/") + source.name + "/" + measure;
}

// glFinish is inside the timed lambda, so the time covers the renderer finishing its work and not
// just the sending of commands.
double DrawnTubeSeconds(DrawableStreamLines& lines, bool rebuild)
{
    return Seconds([&] {
        TubeView();
        lines.Draw(rebuild, nullptr);
        glFinish();
    });
}

std::unique_ptr<DrawableStreamLines> ReadTubes(MemoryStream& file, StreamLineMeshSource source)
{
    // The shared MemoryStream is rewound because the read benchmark and every earlier ReadTubes
    // call leave it at the end.
    file.Seek(0);
    auto lines = std::make_unique<DrawableStreamLines>();
    lines->SetMeshSource(source);
    lines->Read(file);
    return lines;
}

// The set of a source that is rebuilt and drawn, read and built on first use.
class BuiltTubes
{
public:
    // Only a reference to the stream is kept, so the MemoryStream in main must outlive this
    // object.
    BuiltTubes(MemoryStream& file, StreamLineMeshSource source) : file(file), source(source) {}

    // The first call reads the set and draws it once without a rebuild, outside any timing. From
    // then on, the rebuild and draw benchmarks of the source share one built set.
    DrawableStreamLines& Get()
    {
        if (!lines) {
            lines = ReadTubes(file, source);
            DrawnTubeSeconds(*lines, false);
        }
        return *lines;
    }

private:
    MemoryStream& file;
    StreamLineMeshSource source;
    std::unique_ptr<DrawableStreamLines> lines;
};

// Per source: a freshly read set for each first build (the read untimed),
// and one built set rebuilt and drawn.
void RegisterTubes(MemoryStream& file, std::vector<std::unique_ptr<BuiltTubes>>& built, TubeFloor& floor)
{
    // Each BuiltTubes is held by unique_ptr, so the `tubes` reference captured below stays valid
    // as `built` grows.
    for (const TubeSource& source : kTubeSources) {
        built.push_back(std::make_unique<BuiltTubes>(file, source.source));
        BuiltTubes& tubes = *built.back();
        // The read in ReadTubes is outside the timed call, so each iteration times only the first
        // build and draw of a fresh set. That set is destroyed at the end of the iteration.
        auto firstBuild = [&file, source](benchmark::State& state) {
            for (auto _ : state) {
                std::unique_ptr<DrawableStreamLines> lines = ReadTubes(file, source.source);
                state.SetIterationTime(DrawnTubeSeconds(*lines, false));
            }
        };
        // Three single-iteration repetitions are run, and MedianRecorder takes their median. main
        // looks the results up again through the same TubeBenchmark names.
        benchmark::RegisterBenchmark(TubeBenchmark(source, "first_build_and_draw").c_str(), firstBuild)
            ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);
        auto rebuild = [&tubes](benchmark::State& state) {
            for (auto _ : state)
                state.SetIterationTime(DrawnTubeSeconds(tubes.Get(), true));
        };
        benchmark::RegisterBenchmark(TubeBenchmark(source, "rebuild_and_draw").c_str(), rebuild)
            ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);
        auto draw = [&tubes, source](benchmark::State& state) {
            for (auto _ : state)
                state.SetIterationTime(DrawnTubeSeconds(tubes.Get(), false));
            // The check runs after the timed loop, on the set that Get has already built.
            if (source.source == StreamLineMeshSource::BufferObjects && !tubes.Get().DrawsFromBufferObjects())
                state.SkipWithError("The mesh did not go into buffer objects.");
        };
        benchmark::RegisterBenchmark(TubeBenchmark(source, "draw").c_str(), draw)
            ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);
    }
    // Real time is used here instead of manual time. The timed body matches DrawnTubeSeconds, with
    // TubeView and glFinish inside, so this floor compares like for like.
    benchmark::RegisterBenchmark("Tubes/one_buffer", [&floor](benchmark::State& state) {
        for (auto _ : state) {
            TubeView();
            floor.Draw();
            glFinish();
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
}

// The console report, plus the median real time of each benchmark's
// repetitions, in seconds.
class MedianRecorder : public bench::TimeRecorder
{
public:
    // Only iteration runs without errors are kept, so aggregate rows are skipped. Adjusted real
    // time is divided by the unit multiplier to give seconds; for example, 12.5 in milliseconds
    // gives 0.0125 s. Runs are grouped by function name, so one benchmark's repetitions share a
    // vector. The runs are then passed on for the console report.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.run_name.function_name].push_back(
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit));
        }
        bench::TimeRecorder::ReportRuns(runs);
    }

    double MedianSeconds(const std::string& name) const
    {
        auto found = times.find(name);
        // 0 stands for a benchmark that left no runs. main checks the floor time for > 0 before
        // printing the tube table.
        return found == times.end() ? 0.0 : Median(found->second);
    }

private:
    std::map<std::string, std::vector<double>> times;
};

}

int main(int argc, char** argv)
{
    // Initialize runs first so it takes the benchmark flags out of argv and GetBenchmarkFilter
    // reflects --benchmark_filter.
    benchmark::Initialize(&argc, argv);
    GenerateOnce();
    const std::string path = kFile.string();
    const std::int64_t bytes = static_cast<std::int64_t>(fs::file_size(kFile));
    MemoryStream memory = WholeFile(path);
    const char* roundsSetting = std::getenv("CORVANE_BENCH_ROUNDS");
    // atoi gives 0 for text that is not a number, and max raises that to 1. Without the variable,
    // 11 rounds are used.
    const int rounds = roundsSetting ? std::max(1, std::atoi(roundsSetting)) : 11;
    benchmark::RegisterBenchmark("Read/alternating_with_cat", [&](benchmark::State& state) {
        AlternateReads(state, memory, path, rounds);
        // With one iteration, bytes per second comes out as 100 MB over the manual time, which is
        // the median memory read.
        state.SetBytesProcessed(state.iterations() * bytes);
    })->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

    // The context must exist before any GL call in TubeFloor or BuiltTubes. The framebuffer has
    // the same size as TubeView's scene.
    OffscreenGLContext context;
    OffscreenFramebuffer framebuffer(kWidth, kHeight);
    std::unique_ptr<TubeFloor> floor;
    std::vector<std::unique_ptr<BuiltTubes>> built;
    // A filter containing "Read" skips the tube set-up: the read, the roughly 2.8 GB floor upload
    // and the registration of the tube benchmarks.
    if (benchmark::GetBenchmarkFilter().find("Read") == std::string::npos) {
        // This set only supplies lines for the floor and is destroyed at the end of the block. The
        // floor keeps its own buffers.
        std::unique_ptr<DrawableStreamLines> lines = ReadTubes(memory, StreamLineMeshSource::ByRenderer);
        floor = std::make_unique<TubeFloor>(*lines);
        std::printf("%zu lines, %zu tube triangles\n", lines->GetLines().size(), floor->Triangles());
        RegisterTubes(memory, built, *floor);
    }

    MedianRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    PrintReadRatios();
    double floorTime = recorder.MedianSeconds("Tubes/one_buffer");
    // A floor time of 0 means the tube benchmarks did not run, so the table is left out.
    if (floorTime > 0) {
        struct TubeTimes
        {
            double firstBuild;
            double rebuild;
            double draw;
        };
        std::vector<TubeTimes> times;
        for (const TubeSource& source : kTubeSources)
            times.push_back({recorder.MedianSeconds(TubeBenchmark(source, "first_build_and_draw")),
                             recorder.MedianSeconds(TubeBenchmark(source, "rebuild_and_draw")),
                             recorder.MedianSeconds(TubeBenchmark(source, "draw"))});
        // Each row prints one column per source, in kTubeSources order, which matches the header
        // printed below.
        auto row = [&times](const char* label, double (*value)(const TubeTimes&)) {
            std::printf("%-48s", label);
            for (const TubeTimes& t : times)
                std::printf(" %10.3f", value(t));
            std::printf("\n");
        };
        std::printf("\nTubes of the 100 MB file, lit at %d x %d, medians in seconds:\n", kWidth, kHeight);
        std::printf("%-48s %10s %10s\n", "", "memory", "buffers");
        row("first build and draw", [](const TubeTimes& t) { return t.firstBuild; });
        row("rebuild and draw", [](const TubeTimes& t) { return t.rebuild; });
        row("draw", [](const TubeTimes& t) { return t.draw; });
        // The build cost is the time beyond the draw alone. For example, 4.0 s for first build and
        // draw minus 1.5 s for draw gives 2.5 s.
        row("first build (first build and draw - draw)", [](const TubeTimes& t) { return t.firstBuild - t.draw; });
        row("rebuild (rebuild and draw - draw)", [](const TubeTimes& t) { return t.rebuild - t.draw; });
        std::printf("\nRatios (1 is as fast as the same triangles from vertex buffers):\n");
        for (std::size_t i = 0; i < times.size(); ++i) {
            const std::string name = std::string("tubes from ") + kTubeSources[i].name;
            bench::PrintRatio(name + ", first built and drawn", times[i].firstBuild, floorTime);
            bench::PrintRatio(name + ", rebuilt and drawn", times[i].rebuild, floorTime);
            bench::PrintRatio(name + ", drawn", times[i].draw, floorTime);
        }
    }
    return 0;
}
