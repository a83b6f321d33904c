#pragma once

// Helpers shared by the benchmark programs: timing outside tools on the same
// input in the same run, and printing our times as ratios against theirs.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// The console report, plus each benchmark's real time per iteration in
// seconds, kept by name for the ratios printed after the run. A benchmark
// run in repetitions keeps the median of its repetitions.
class TimeRecorder : public benchmark::ConsoleReporter
{
public:
    TimeRecorder()
        : ConsoleReporter(OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if ((median || single) && !run.error_occurred)
                seconds[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // 0 when the benchmark did not run (filtered out or failed).
    double Seconds(const std::string& name) const
    {
        auto found = seconds.find(name);
        return found == seconds.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> seconds;
};

// "label: 2.50" for numerator / denominator, or a note when one is missing.
inline void PrintRatio(const std::string& label, double numerator, double denominator)
{
    if (numerator > 0.0 && denominator > 0.0)
        std::printf("%-60s %8.2f\n", label.c_str(), numerator / denominator);
    else
        std::printf("%-60s %8s\n", label.c_str(), "n/a");
}

// One line a benchmark, "label: ratio", each benchmark's time over the time
// of the one that sets the floor (an outside tool on the same input).
struct RatioLine
{
    std::string label;
    std::string benchmark;
};

inline void PrintRatiosTo(const TimeRecorder& recorder, const std::string& floorBenchmark,
                          const std::string& floorWords, const std::vector<RatioLine>& lines)
{
    std::printf("\nRatios in the steady state (1 is as fast as %s):\n", floorWords.c_str());
    double floor = recorder.Seconds(floorBenchmark);
    for (const RatioLine& line : lines)
        PrintRatio(line.label, recorder.Seconds(line.benchmark), floor);
}

// Wall-clock seconds that a program takes, run without a shell and with its
// output thrown away; -1 when it cannot run or fails.
inline double TimeProgram(const std::vector<std::string>& command)
{
    std::vector<char*> arguments;
    for (const std::string& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int spawned = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the program once per iteration and takes its wall-clock time as the
// iteration's: register the benchmark with UseManualTime(). A first untimed
// run leaves its input in the page cache, where our side reads it from too.
inline void TimeProgramPerIteration(benchmark::State& state, const std::vector<std::string>& command)
{
    TimeProgram(command);
    for (auto _ : state) {
        double seconds = TimeProgram(command);
        if (seconds < 0.0) {
            state.SkipWithError((command[0] + " did not run").c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// What a command line prints on its standard output ("" when it fails).
inline std::string ProgramOutput(const std::string& commandLine)
{
    std::string output;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    return pclose(pipe) == 0 ? output : std::string();
}

// Runs a command line that prints the seconds it measured itself (an outside
// tool timing its own steady state) and takes them as the iteration's time:
// register the benchmark with UseManualTime().
inline void TimePrintedSeconds(benchmark::State& state, const std::string& commandLine, const std::string& tool)
{
    for (auto _ : state) {
        double seconds = std::atof(ProgramOutput(commandLine).c_str());
        if (seconds <= 0.0) {
            state.SkipWithError((tool + " did not run").c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// A drawing benchmark in the steady state: two untimed rounds, then the
// timed ones; each round ends with glFinish inside `draw`. Milliseconds of
// real time, since the work runs in the driver's threads.
template <class Draw> void RegisterSteadyDraw(const std::string& name, Draw draw)
{
    benchmark::RegisterBenchmark(name.c_str(), [draw](benchmark::State& state) {
        draw();
        draw();
        for (auto _ : state)
            draw();
    })->Unit(benchmark::kMillisecond)->UseRealTime();
}

}
