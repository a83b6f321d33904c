// Start-up: the time from starting the program with the demo atlas
// installed to the first frame that shows its scene, against the floor of a
// bare wx program that shows a frame with an OpenGL canvas and clears it
// once, both under one private Xvfb in the same run. Each program writes one
// byte to the descriptor named by CORVANE_FIRST_FRAME_FD once that frame
// has reached the X server; the clock stops when the byte arrives, and the
// program is then ended untimed. The two start in turns, one of each an
// iteration, so that a busier or quieter spell of a shared machine falls on
// both; the medians and quartiles of both and of the pairs' ratios are
// printed after the run. One untimed start of each comes first, so both read
// their libraries and files from the page cache.

#include "BenchSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The descriptor the started program writes its byte to.
constexpr int kSignalDescriptor = 3;
constexpr int kFirstFrameTimeoutMs = 60000;

// An Xvfb that picks its own display number; its number, or "" when it
// could not start.
std::string StartPrivateXServer(pid_t& server)
{
    int answer[2];
    if (pipe(answer) != 0)
        return "";
    const std::string descriptor = std::to_string(answer[1]);
    // No reset between the programs it serves: a reset drops a program that
    // connects while the one before it leaves.
    std::vector<std::string> command = {"Xvfb", "-displayfd", descriptor, "-screen", "0", "1280x1024x24",
                                        "-nolisten", "tcp", "-noreset"};
    std::vector<char*> arguments;
    for (std::string& argument : command)
        arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&server, "Xvfb", &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(answer[1]);
    std::string number;
    char digit = 0;
    while (spawned == 0 && read(answer[0], &digit, 1) == 1 && digit != '\n')
        number += digit;
    close(answer[0]);
    return number;
}

// A home of its own with the demo atlas installed and settings that let the
// program start without a question or a network request.
bool PrepareHome(const fs::path& home)
{
    const fs::path product = fs::path("Orvex") / "Corvane 2";
    fs::create_directories(home / ".config" / product);
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    std::ofstream settings(home / ".config" / product / "settings.ini");
    settings << "[Settings]\nMultisample=4\nAskedOptimizeVideoSettings=1\nAutomaticVersionCheck=0\n"
                "LastVersionRun=1000000\n";
    settings.close();
    const std::string command = std::string(CORVANE_BENCH_PYTHON) + " " + CORVANE_SOURCE_DIR +
                                "/tools/make-demo-atlas --out '" + (home / ".local" / "share" / product).string() +
                                "' >/dev/null";
    return settings && std::system(command.c_str()) == 0;
}

// Seconds from the start of the program to its first-frame byte; -1 when it
// could not start or sent nothing in time. The program is killed afterwards.
double TimeToFirstFrame(const std::string& program)
{
    int frame[2];
    if (pipe2(frame, O_CLOEXEC) != 0)
        return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, frame[1], kSignalDescriptor);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(frame[1]);
    double seconds = -1.0;
    if (spawned == 0) {
        pollfd waiting = {frame[0], POLLIN, 0};
        char byte = 0;
        if (poll(&waiting, 1, kFirstFrameTimeoutMs) == 1 && read(frame[0], &byte, 1) == 1)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    close(frame[0]);
    return seconds;
}

// The times of one program's starts, in seconds.
struct Starts
{
    const char* label;
    std::string program;
    std::vector<double> seconds;
};

// The value below which `share` of the sorted values lie.
double Quantile(const std::vector<double>& sorted, double share)
{
    const double place = share * static_cast<double>(sorted.size() - 1);
    const std::size_t below = static_cast<std::size_t>(place);
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (place - static_cast<double>(below));
}

// "label: median (quartiles, range)" of the values, scaled.
void PrintSpread(const char* label, std::vector<double> values, double scale, const char* unit)
{
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    std::printf("%-44s %8.2f %s  (quartiles %.2f-%.2f, range %.2f-%.2f, %zu starts)\n", label,
                Quantile(values, 0.5) * scale, unit, Quantile(values, 0.25) * scale, Quantile(values, 0.75) * scale,
                values.front() * scale, values.back() * scale, values.size());
}

void RegisterAlternatingStarts(Starts& floor, Starts& ours)
{
    benchmark::RegisterBenchmark("alternating_first_scene", [&floor, &ours](benchmark::State& state) {
        for (Starts* starts : {&floor, &ours}) {
            if (TimeToFirstFrame(starts->program) < 0.0) {
                state.SkipWithError((starts->program + " showed no first frame").c_str());
                return;
            }
        }
        for (auto _ : state) {
            for (Starts* starts : {&floor, &ours}) {
                const double seconds = TimeToFirstFrame(starts->program);
                if (seconds < 0.0) {
                    state.SkipWithError((starts->program + " showed no first frame").c_str());
                    return;
                }
                starts->seconds.push_back(seconds);
            }
            state.SetIterationTime(ours.seconds.back());
        }
    })->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
}

void PrintStarts(const Starts& floor, const Starts& ours)
{
    std::printf("\nStart to the first frame that shows the scene: medians, quartiles and ranges\n");
    PrintSpread(floor.label, floor.seconds, 1e3, "ms");
    PrintSpread(ours.label, ours.seconds, 1e3, "ms");
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(floor.seconds.size(), ours.seconds.size()); ++i)
        ratios.push_back(ours.seconds[i] / floor.seconds[i]);
    PrintSpread("ratio of each pair (goal <= 2)", ratios, 1.0, "x");
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    char folderTemplate[] = "/tmp/corvane-startup-bench-XXXXXX";
    const fs::path home = mkdtemp(folderTemplate);
    if (!PrepareHome(home)) {
        std::fprintf(stderr, "The demo atlas could not be installed.\n");
        return 1;
    }
    pid_t server = 0;
    const std::string display = StartPrivateXServer(server);
    if (display.empty()) {
        std::fprintf(stderr, "Xvfb did not start.\n");
        return 1;
    }
    setenv("DISPLAY", (":" + display).c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("CORVANE_FIRST_FRAME_FD", std::to_string(kSignalDescriptor).c_str(), 1);
    // The atlas set would take an "Atlases" folder in the working folder.
    if (chdir(home.c_str()) != 0)
        return 1;

    Starts floor{"a bare wx frame with an OpenGL canvas", CORVANE_FIRST_FRAME_FLOOR, {}};
    Starts ours{"the program with the demo atlas", CORVANE_PROGRAM, {}};
    RegisterAlternatingStarts(floor, ours);
    benchmark::ConsoleReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintStarts(floor, ours);
    benchmark::Shutdown();

    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return 0;
}
