// Runs a fuzz target once over given input files and folders, as libFuzzer's
// -runs=0 does, for builds without libFuzzer: the sanitized test build runs
// the fuzz regressions with the same programs it builds for the tests.
// A fault ends the process through the sanitizers, a trap or an escaping
// exception; a clean run over every input exits with 0.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

// As in libFuzzer, an empty input still comes with a valid pointer.
void Run(const std::vector<std::uint8_t>& input)
{
    static const std::uint8_t none = 0;
    LLVMFuzzerTestOneInput(input.empty() ? &none : input.data(), input.size());
}

void RunFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "Cannot read the fuzz input %s\n", path.c_str());
        std::exit(2);
    }
    const std::vector<std::uint8_t> input{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Run(input);
}

}

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    // libFuzzer starts every run with an empty input.
    Run({});
    std::size_t inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path argument = argv[i];
        if (!fs::is_directory(argument)) {
            RunFile(argument);
            ++inputs;
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(argument)) {
            if (entry.is_regular_file()) {
                RunFile(entry.path());
                ++inputs;
            }
        }
    }
    std::printf("Ran %zu inputs\n", inputs);
    return 0;
}
