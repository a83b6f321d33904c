// Runs a fuzz target once over given input files and folders, as libFuzzer's
// -runs=0 does, for builds without libFuzzer: the sanitized test build runs
// the fuzz regressions with the same programs it builds for the tests.
// A fault ends the process through the sanitizers, a trap or an escaping
// exception; a clean run over every input exits with 0.
//
// The limits are libFuzzer's, with its flags: -timeout=<seconds> for each
// input, -rss_limit_mb=<MB> for the peak memory of the process and
// -malloc_limit_mb=<MB> for one allocation (the RSS limit when 0 or not
// given). 0 turns the time or RSS limit off. An input past a limit ends the
// run with a message that names it.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Only the sanitizers' runtimes have these; a build without them goes
// without the allocation limit, as libFuzzer does.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                                         void (*freeHook)(const volatile void*))
    __attribute__((weak));
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kFaultExit = 1;
constexpr int kUsageExit = 2;

struct Limits
{
    long timeoutSeconds = 60;
    long rssLimitMb = 4096;
    long mallocLimitMb = 0;
};

Limits limits;
std::size_t mallocLimitBytes = 0;

// What the watchdog and the allocation hook report: the input running (none
// between inputs) and since when. The names point into the list of inputs.
std::atomic<const char*> runningInput{nullptr};
std::atomic<Clock::rep> runningSince{0};
std::atomic<bool> reported{false};

// Safe in a malloc hook and beside a thread that may hold the stdio locks.
[[noreturn]] void Fail(const char* format, long figure, long limit, bool withStack)
{
    if (!reported.exchange(true)) {
        const char* name = runningInput.load();
        char message[4096];
        const int length = std::snprintf(message, sizeof message, format, name, figure, limit);
        if (length > 0)
            (void)!write(STDERR_FILENO, message, std::min(static_cast<std::size_t>(length), sizeof message - 1));
        if (withStack && __sanitizer_print_stack_trace)
            __sanitizer_print_stack_trace();
        _exit(kFaultExit);
    }
    // Another thread is already reporting and ends the process.
    for (;;)
        pause();
}

// The peak, as libFuzzer takes it: memory that an input took and gave back
// still counts against it.
void CheckMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long peakMb = usage.ru_maxrss / 1024;
    if (limits.rssLimitMb > 0 && peakMb > limits.rssLimitMb)
        Fail("Fuzz input %s took %ld MB of memory, past the limit of %ld MB (-rss_limit_mb)\n", peakMb,
             limits.rssLimitMb, false);
}

// Catches the inputs that do not come back.
void Watch()
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const Clock::rep since = runningSince.load();
        if (since == 0)
            continue;
        const Clock::duration running = Clock::now() - Clock::time_point(Clock::duration(since));
        if (limits.timeoutSeconds > 0 && running > std::chrono::seconds(limits.timeoutSeconds))
            Fail("Fuzz input %s ran for %ld s, past the limit of %ld s (-timeout)\n",
                 static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(running).count()),
                 limits.timeoutSeconds, false);
        CheckMemory();
    }
}

void CheckAllocation(const volatile void*, std::size_t size)
{
    if (size > mallocLimitBytes && runningInput.load() != nullptr && !reported.load())
        Fail("Fuzz input %s asked for %ld MB at once, past the limit of %ld MB (-malloc_limit_mb)\n",
             static_cast<long>(size >> 20), static_cast<long>(mallocLimitBytes >> 20), true);
}

void IgnoreFree(const volatile void*) {}

void StartLimits()
{
    const long mallocLimitMb = limits.mallocLimitMb == 0 ? limits.rssLimitMb : limits.mallocLimitMb;
    if (mallocLimitMb > 0 && __sanitizer_install_malloc_and_free_hooks) {
        mallocLimitBytes = static_cast<std::size_t>(mallocLimitMb) << 20;
        __sanitizer_install_malloc_and_free_hooks(CheckAllocation, IgnoreFree);
    }
    std::thread(Watch).detach();
}

// As in libFuzzer, an empty input still comes with a valid pointer.
void Run(const char* name, const std::vector<std::uint8_t>& input)
{
    static const std::uint8_t none = 0;
    runningInput = name;
    runningSince = Clock::now().time_since_epoch().count();
    LLVMFuzzerTestOneInput(input.empty() ? &none : input.data(), input.size());
    CheckMemory();
    runningSince = 0;
    runningInput = nullptr;
}

void RunFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "Cannot read the fuzz input %s\n", path.c_str());
        std::exit(kUsageExit);
    }
    const std::vector<std::uint8_t> input{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Run(path.c_str(), input);
}

// True for a flag this driver knows, whose value goes to the limits.
bool ReadFlag(const std::string& argument)
{
    const struct {
        const char* prefix;
        long* value;
    } flags[] = {
        {"-timeout=", &limits.timeoutSeconds},
        {"-rss_limit_mb=", &limits.rssLimitMb},
        {"-malloc_limit_mb=", &limits.mallocLimitMb},
    };
    for (const auto& flag : flags) {
        const std::size_t length = std::strlen(flag.prefix);
        if (argument.compare(0, length, flag.prefix) != 0)
            continue;
        char* end = nullptr;
        *flag.value = std::strtol(argument.c_str() + length, &end, 10);
        return end != argument.c_str() + length && *end == '\0';
    }
    return false;
}

}

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.starts_with("-")) {
            if (!ReadFlag(argument)) {
                std::fprintf(stderr, "Unknown or malformed flag %s\n", argv[i]);
                return kUsageExit;
            }
        } else if (!fs::is_directory(argument)) {
            inputs.push_back(argument);
        } else {
            for (const auto& entry : fs::recursive_directory_iterator(argument)) {
                if (entry.is_regular_file())
                    inputs.push_back(entry.path().string());
            }
        }
    }
    StartLimits();
    // libFuzzer starts every run with an empty input.
    Run("(the empty input)", {});
    for (const std::string& input : inputs)
        RunFile(input);
    std::printf("Ran %zu inputs\n", inputs.size());
    return 0;
}
