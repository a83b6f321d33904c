/*
 * Runs each fixture generator once per build tree and gives every process the same output folder.
 * A command's key hashes the newest generator source time with its arguments. A lock file per key
 * makes concurrent processes wait. The generator writes into a partial folder that is renamed to
 * the key only after it succeeds.
 */
#include "support/SharedFixtures.h"

#include "support/Fixtures.h"
#include "support/TemporaryFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

fs::path SourceRoot()
{
    // The folder above the test source folder, where tests and tools lie.
    return fs::path(CORVANE_TEST_SOURCE_DIR).parent_path();
}

// Any edit to what writes fixtures makes new folders.
std::int64_t GeneratorStamp()
{
    // Computed once per process, so edits made while it runs do not change it.
    static const std::int64_t stamp =
        NewestWriteTime({SourceRoot() / "tests" / "fixtures", SourceRoot() / "tools"}).time_since_epoch().count();
    return stamp;
}

std::uint64_t Fnv1a(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string CacheKey(const std::vector<std::string>& command)
{
    // NUL separators keep ["a b"] and ["a", "b"] apart, and the leading stamp changes every key
    // when a generator changes.
    std::string joined = std::to_string(GeneratorStamp());
    for (const std::string& argument : command)
        joined += '\0' + argument;
    // Sixteen hex digits of the 64-bit hash plus the terminator.
    char key[17];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(Fnv1a(joined)));
    return key;
}

// An exclusive lock on a file, held for the object's life.
class FileLock
{
public:
    explicit FileLock(const fs::path& path)
        : descriptor(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        // flock waits until any other process holding the lock closes it; failing to open or lock
        // throws.
        if (descriptor < 0 || flock(descriptor, LOCK_EX) != 0)
            throw std::runtime_error("cannot lock " + path.string());
    }
    ~FileLock() { close(descriptor); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int descriptor;
};

}

fs::file_time_type NewestWriteTime(const std::vector<fs::path>& folders)
{
    // The file clock's epoch lies in the future, so times before it are
    // negative: the oldest time, not the epoch, is the start.
    fs::file_time_type newest = fs::file_time_type::min();
    for (const fs::path& folder : folders) {
        // Throws when a folder is missing; with no files found the result stays at the minimum
        // time.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            // Python writes its byte-code caches while generating.
            const fs::path& path = entry.path();
            if (entry.is_regular_file() && path.extension() != ".pyc"
                && path.parent_path().filename() != "__pycache__")
                newest = std::max(newest, entry.last_write_time());
        }
    }
    return newest;
}

fs::path SharedGeneratedFolder(const std::vector<std::string>& command)
{
    const fs::path cache = CORVANE_TEST_CACHE_DIR;
    fs::create_directories(cache);
    const std::string key = CacheKey(command);
    const fs::path folder = cache / key;
    // Held until return or throw, so the check and the generation below happen as one step across
    // processes.
    FileLock lock(cache / (key + ".lock"));
    if (fs::is_directory(folder))
        return folder;

    const fs::path partial = cache / (key + ".partial");
    // Clears what an interrupted earlier run may have left.
    fs::remove_all(partial);
    fs::create_directories(partial);
    std::vector<std::string> run = command;
    // Only arguments that are exactly "{out}" are replaced.
    std::replace(run.begin(), run.end(), std::string("{out}"), partial.string());
    if (RunProgram(run) != 0) {
        fs::remove_all(partial);
        std::string text = "fixture generator failed:";
        for (const std::string& argument : command)
            text += " " + argument;
        throw std::runtime_error(text);
    }
    // The rename publishes a finished run in one step; a failed run leaves nothing at the key.
    fs::rename(partial, folder);
    return folder;
}

fs::path SharedFixtureFolder(const std::string& script, const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = {CORVANE_TEST_PYTHON, FixturePath(script).string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return SharedGeneratedFolder(command);
}

std::string DemoAtlasMaker()
{
    return (SourceRoot() / "tools" / "make-demo-atlas").string();
}

fs::path SharedDemoAtlasFolder(const std::vector<std::string>& options)
{
    std::vector<std::string> command = {CORVANE_TEST_PYTHON, DemoAtlasMaker(), "--out", "{out}"};
    command.insert(command.end(), options.begin(), options.end());
    return SharedGeneratedFolder(command);
}

const fs::path& ProcessCopyOf(const fs::path& shared)
{
    // Keyed by the shared path, so repeated calls get the same copy; the map owns the copies until
    // static destruction, which keeps the returned reference valid.
    static std::map<fs::path, std::unique_ptr<TemporaryFolder>> copies;
    std::unique_ptr<TemporaryFolder>& copy = copies[shared];
    if (!copy) {
        auto made = std::make_unique<TemporaryFolder>();
        fs::copy(shared, made->Path(), fs::copy_options::recursive);
        copy = std::move(made);
    }
    return copy->Path();
}

fs::path CopyDemoAtlasServedAt(const fs::path& destination, const std::string& serviceBase)
{
    // The shared atlas names a placeholder service, replaced in the copy.
    const std::string placeholder = "http://service.invalid";
    const fs::path copy = destination / "Demo Brain";
    fs::copy(SharedDemoAtlasFolder({"--service-base", placeholder}) / "Atlases" / "Demo Brain", copy,
             fs::copy_options::recursive);
    const fs::path info = copy / "Info.xml";
    std::string text = ReadWholeFile(info);
    // Replaces every occurrence, each search resuming where the last replacement began.
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
        text.replace(at, placeholder.size(), serviceBase);
    // Written in binary so the file's other bytes come back unchanged.
    std::ofstream(info, std::ios::binary) << text;
    return copy;
}
