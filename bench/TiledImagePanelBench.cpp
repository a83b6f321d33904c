// Filling the 256 x 256 section-image panel from the tile cache, as the panel
// does when the user probes a point whose tiles are cached: the four tiles
// that cover the panel at full resolution and the overview image, decoded
// and copied into the panel textures. Compared with PIL decoding the same
// JPEGs (vips-made tiles) in the same run. The goal is under one frame
// (40 ms).

#include "BenchSupport.h"

#include "atlas/Atlas.h"
#include "scene/tiles/TileCaches.h"
#include "scene/tiles/TiledImage.h"

#include "support/OffscreenGLContext.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kCache = "/tmp/corvane-bench-cache/tiled-image";
constexpr int kImageKey = 7;

// Seconds per decode of every file given, after a warm-up, in PIL.
const char* const kPilDecode = R"(
import io, sys, time
from PIL import Image
blobs = [open(name, "rb").read() for name in sys.argv[1:]]
def decode():
    for blob in blobs:
        Image.open(io.BytesIO(blob)).load()
for _ in range(20):
    decode()
rounds = 200
start = time.perf_counter()
for _ in range(rounds):
    decode()
print((time.perf_counter() - start) / rounds)
)";

std::vector<unsigned char> ReadFile(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(stream), {});
}

bool MakeFixtures()
{
    if (fs::exists(kCache / "done"))
        return true;
    fs::remove_all(kCache);
    const fs::path source = CORVANE_SOURCE_DIR;
    if (bench::TimeProgram({CORVANE_BENCH_PYTHON, (source / "tests/fixtures/make_zoomify_pyramids.py").string(),
                            (kCache / "pyramids").string()}) < 0 ||
        bench::TimeProgram({(source / "tools/make-demo-atlas").string(), "--out", (kCache / "atlas").string(),
                            "--service-base", "http://service.invalid"}) < 0)
        return false;
    std::ofstream(kCache / "done") << "1";
    return true;
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!MakeFixtures()) {
        std::fprintf(stderr, "could not make the pyramids or the demo atlas\n");
        return 1;
    }
    OffscreenGLContext context;
    CreateTileCaches();
    Atlas atlas((kCache / "atlas" / "Atlases" / "Demo Brain").string());

    // Around (500, 400) at full resolution the panel shows tiles 1 and 2 of
    // rows 1 and 2 of the top level; the overview is cached as the region of
    // level 0.
    const fs::path tiles = kCache / "pyramids" / "section256" / "TileGroup";
    std::vector<std::string> files;
    for (int row = 1; row <= 2; ++row)
        for (int column = 1; column <= 2; ++column) {
            const std::string file = (tiles / ("2-" + std::to_string(column) + "-" + std::to_string(row) + ".jpg")).string();
            const std::vector<unsigned char> bytes = ReadFile(file);
            ImageTileCache()->Put(kImageKey, 2, column, row, bytes.data(), static_cast<int>(bytes.size()));
            files.push_back(file);
        }
    const std::string overview = (kCache / "pyramids" / "overview.jpg").string();
    const std::vector<unsigned char> overviewBytes = ReadFile(overview);
    ImageTileCache()->Put(kImageKey, 0, -1, -1, overviewBytes.data(), static_cast<int>(overviewBytes.size()));
    files.push_back(overview);

    TiledImage panel(256, 256, nullptr);
    benchmark::RegisterBenchmark("TiledImage/fill_panel_from_cache", [&](benchmark::State& state) {
        for (auto _ : state) {
            panel.ShowRegionImage("section256", 500, 400, 1000, 800, 0, 1, 2, kImageKey, 3, atlas.GetSpace(0), 0, 0,
                                  1000, 800, "", "", "");
            if (panel.GetReceivedCount() != 4 || !panel.IsOverviewShown()) {
                state.SkipWithError("the panel was not filled from the cache");
                break;
            }
        }
    })->Unit(benchmark::kMillisecond);

    const fs::path script = fs::temp_directory_path() / "corvane-pil-decode.py";
    std::ofstream(script) << kPilDecode;
    std::vector<std::string> command = {CORVANE_BENCH_PYTHON, script.string()};
    command.insert(command.end(), files.begin(), files.end());
    std::string commandLine;
    for (const std::string& part : command)
        commandLine += "'" + part + "' ";
    benchmark::RegisterBenchmark("PIL/decode_same_jpegs", [&](benchmark::State& state) {
        for (auto _ : state) {
            const std::string output = bench::ProgramOutput(commandLine);
            if (output.empty()) {
                state.SkipWithError("PIL did not run");
                break;
            }
            state.SetIterationTime(std::stod(output));
        }
    })->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    bench::PrintRatiosTo(recorder, "PIL/decode_same_jpegs", "PIL decoding the same JPEGs",
                         {{"panel filled from the cache (decode and copy)", "TiledImage/fill_panel_from_cache"}});
    std::printf("%-60s %8.2f ms (goal: under 40 ms)\n", "panel filled from the cache",
                recorder.Seconds("TiledImage/fill_panel_from_cache") * 1000);
    fs::remove(script);
    DestroyTileCaches();
    benchmark::Shutdown();
    return 0;
}
