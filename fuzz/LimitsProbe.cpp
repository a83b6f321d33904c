// A fuzz target that does what its input says, for the check of the
// regression driver's limits: "spin" runs until stopped, "hold <MB>" fills
// that much memory in 1 MB blocks and "ask <MB>" asks for it in one block.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    std::string what;
    std::size_t megabytes = 0;
    text >> what >> megabytes;
    if (what == "spin") {
        for (volatile bool forever = true; forever;) {
        }
    } else if (what == "hold") {
        std::vector<std::vector<char>> blocks;
        for (std::size_t i = 0; i < megabytes; ++i)
            blocks.emplace_back(std::size_t{1} << 20, '\1');
    } else if (what == "ask") {
        void* volatile block = std::malloc(megabytes << 20);
        std::free(block);
    }
    return 0;
}
