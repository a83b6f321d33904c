// Reading an atlas-sized raw volume (528 x 320 x 456 bytes) into an Image3d,
// against reading the same file with `cat` into /dev/null, less cat's own
// start-up, in turns within one run, in the steady state: every contender
// makes one untimed run first and then reads from the page cache.
#include "InTurns.h"

#include "atlas/Image3d.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

const unsigned kDims[3] = {528, 320, 456};
const float kSpacing[3] = {25.0f, 25.0f, 25.0f};

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::filesystem::path rawFile = std::filesystem::temp_directory_path() / "corvane-raw-read-bench.raw";
    {
        std::vector<char> bytes(std::size_t(kDims[0]) * kDims[1] * kDims[2]);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 2654435761u >> 24);
        std::ofstream(rawFile, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const std::string path = rawFile.string();

    // A reused volume keeps the buffer its first, untimed read sized.
    auto reused = Image3d::Create(typeid(unsigned char));
    std::vector<bench::Contestant> contestants = {
        {"cat", bench::ProgramWork({"cat", path}, {"cat", "/dev/null"})},
        {"ReadRaw into a new volume", bench::Clocked([&] {
             return Image3d::Create(typeid(unsigned char))->ReadRaw(path.c_str(), kDims, kSpacing, false, nullptr);
         })},
        {"ReadRaw into a sized volume",
         bench::Clocked([&] { return reused->ReadRaw(path.c_str(), kDims, kSpacing, false, nullptr); })},
    };
    bench::RegisterInTurns("ReadRawAndCatInTurns", contestants, 31, 1);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(rawFile);

    bench::PrintMedianRatios(contestants, 0, "cat, less its start-up");
    return 0;
}
