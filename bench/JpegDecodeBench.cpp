// Decoding 256 x 256 image tiles, as the section viewer receives them: an
// RGB photograph-like tile and a grey one, made by PIL so that the encoder
// is not ours. Reported as tiles per second.
#include "BenchSupport.h"

#include "core/ImageBuffer.h"
#include "core/JpegCodec.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The script PIL runs to write both tiles into the folder given as its first argument. Its noise
// comes from a generator with a fixed seed, so every run writes the same two tiles; the grey tile
// is the RGB array converted to one channel, and both are saved at quality 85.
const char* const kMakeTiles = R"(
import sys
import numpy as np
from PIL import Image
y, x = np.mgrid[0:256, 0:256]
noise = np.random.default_rng(3).integers(0, 24, size=(256, 256))
red = (x + noise) % 256
green = (128 + 100 * np.sin(x / 17.0) * np.cos(y / 23.0) + noise) % 256
blue = (y + noise) % 256
rgb = np.stack([red, green, blue], axis=-1).astype(np.uint8)
Image.fromarray(rgb, "RGB").save(sys.argv[1] + "/tile_rgb.jpg", "JPEG", quality=85)
Image.fromarray(rgb, "RGB").convert("L").save(sys.argv[1] + "/tile_grey.jpg", "JPEG", quality=85)
)";

// Reads the whole file as bytes through stream iterators; a file that cannot be opened gives an
// empty vector rather than an error.
std::vector<unsigned char> ReadFile(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(stream), {});
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The script and the tiles share one folder under the system's temporary directory, so the
    // single remove_all at the end clears both.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "corvane-jpeg-bench";
    std::filesystem::create_directories(folder);
    const std::filesystem::path script = folder / "make_tiles.py";
    std::ofstream(script) << kMakeTiles;
    // TimeProgram gives a negative value when the program fails; with no tiles written there is
    // nothing to decode, so main returns 1 before registering anything.
    if (bench::TimeProgram({CORVANE_BENCH_PYTHON, script.string(), folder.string()}) < 0.0) {
        std::fprintf(stderr, "could not make the tiles with %s\n", CORVANE_BENCH_PYTHON);
        return 1;
    }

    for (const char* kind : {"rgb", "grey"}) {
        std::vector<unsigned char> tile = ReadFile(folder / (std::string("tile_") + kind + ".jpg"));
        // Each lambda holds its own copy of the tile's bytes, because `tile` goes out of scope at
        // the end of each loop turn, long before RunSpecifiedBenchmarks calls the lambda.
        benchmark::RegisterBenchmark((std::string("DecodeJpeg/256x256_") + kind).c_str(),
                                     [tile](benchmark::State& state) {
                                         ImageBuffer image;
                                         // Untimed: sizes the image that later decodes reuse.
                                         DecodeJpeg(tile.data(), static_cast<int>(tile.size()), &image);
                                         for (auto _ : state)
                                             DecodeJpeg(tile.data(), static_cast<int>(tile.size()), &image);
                                         // One item is one decoded tile, so the reported rate is
                                         // tiles per second.
                                         state.SetItemsProcessed(state.iterations());
                                     })
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
