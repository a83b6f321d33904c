/*
 * Gives each fuzzer process a scratch folder in the temp directory, named by process id. It
 * becomes HOME and the XDG config and data homes, so that whatever the code under test writes
 * there stays apart from the user's own. Each input is written to one file in it, overwritten per
 * input, and the folder is removed when the process ends normally.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ScratchFolder
{
public:
    ScratchFolder()
        : path(fs::temp_directory_path() / ("corvane-fuzz-" + std::to_string(getpid())))
    {
        fs::create_directories(path / ".config");
        fs::create_directories(path / ".local" / "share");
        setenv("HOME", path.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (path / ".config").c_str(), 1);
        setenv("XDG_DATA_HOME", (path / ".local" / "share").c_str(), 1);
        input = (path / "input").string();
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& InputPath() const { return input; }

private:
    fs::path path;
    std::string input;
};

ScratchFolder& Scratch()
{
    static ScratchFolder folder;
    return folder;
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The folder is made before the first input, so the environment is already set when the code
    // under test first reads it.
    Scratch();
    return 0;
}

const char* WriteInputFile(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = Scratch().InputPath();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A failed write would hand the reader bytes other than the fuzzer's input, so the run aborts
    // instead.
    if (!file.flush()) {
        std::fprintf(stderr, "Cannot write the fuzz input file %s\n", path.c_str());
        std::abort();
    }
    return path.c_str();
}
