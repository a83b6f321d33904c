#pragma once

// Our code and its anchor (an outside tool, or a floor in this process) timed
// in turns within one benchmark run, so that a slower or faster spell of the
// shared machine falls on both, and compared by their medians.

#include "BenchSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One way of doing the work: `time` does it once and gives its seconds, or
// nothing when it failed.
struct Contestant
{
    using Timer = std::function<std::optional<double>()>;
    Contestant(std::string label, Timer time) : label(std::move(label)), time(std::move(time)) {}

    double Median() const { return bench::Median(seconds); }

    std::string label;
    Timer time;
    std::vector<double> seconds;
};

// A first untimed round warms every contestant (code, heap, page cache, the
// tool's program file); then each iteration runs them all once, in turns.
// The iteration's time is that of contestants[reported]. Register with
// UseManualTime() and a fixed Iterations(n): the medians are over n turns.
inline void TakeTurns(benchmark::State& state, std::vector<Contestant>& contestants, std::size_t reported = 0)
{
    for (Contestant& contestant : contestants) {
        contestant.seconds.clear();
        if (!contestant.time()) {
            state.SkipWithError((contestant.label + " failed").c_str());
            return;
        }
    }
    for (auto _ : state) {
        const Contestant* failed = nullptr;
        for (Contestant& contestant : contestants) {
            std::optional<double> seconds = contestant.time();
            if (!seconds) {
                failed = &contestant;
                break;
            }
            contestant.seconds.push_back(*seconds);
        }
        if (failed) {
            state.SkipWithError((failed->label + " failed").c_str());
            break;
        }
        state.SetIterationTime(contestants[reported].seconds.back());
    }
}

// Registers `name` running the contestants in turns `turns` times.
inline void RegisterInTurns(const std::string& name, std::vector<Contestant>& contestants, int turns,
                            std::size_t reported = 0)
{
    benchmark::RegisterBenchmark(name.c_str(), [&contestants, reported](benchmark::State& state) {
        TakeTurns(state, contestants, reported);
    })->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(turns);
}

// A contestant timed by a clock around the call.
template <class Work> Contestant::Timer Clocked(Work work)
{
    return [work]() -> std::optional<double> {
        auto start = std::chrono::steady_clock::now();
        if (!work())
            return std::nullopt;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
}

// The seconds of a program's run (see TimeProgram), the least of three when
// it is short: a short run is mostly the start of a process, whose jitter
// on a busy machine would swamp the work. -1 when it fails.
inline double LeastProgramSeconds(const std::vector<std::string>& command)
{
    double least = TimeProgram(command);
    for (int run = 1; run < 3 && least >= 0.0 && least < 0.1; ++run) {
        double again = TimeProgram(command);
        least = again < 0.0 ? -1.0 : std::min(least, again);
    }
    return least;
}

// A contestant timed by a clock around its second call, the first untimed
// just before it: work of milliseconds right after another contestant's
// turn (a process started and ended) would be timed with cold caches, not in
// the steady state that the tool, run just before on its empty input, meets.
template <class Work> Contestant::Timer Warmed(Work work)
{
    return [work, timed = Clocked(work)]() -> std::optional<double> {
        if (!work())
            return std::nullopt;
        return timed();
    };
}

// An outside tool's own work on its input: the seconds of `command` less
// those of `startUp`, the same program on an empty input, run just before
// it. Our side runs in this process and starts none, so the tool's start-up
// is no part of the work compared.
inline Contestant::Timer ProgramWork(std::vector<std::string> command, std::vector<std::string> startUp)
{
    return [command, startUp]() -> std::optional<double> {
        double alone = LeastProgramSeconds(startUp);
        double whole = alone < 0.0 ? -1.0 : LeastProgramSeconds(command);
        if (whole < 0.0)
            return std::nullopt;
        return whole - alone;
    };
}

// Writes a zip archive holding one empty file, with python's zipfile: unzip's
// start-up input (an archive without entries makes it fail).
inline bool WriteEmptyZip(const std::string& path)
{
    return TimeProgram({CORVANE_BENCH_PYTHON, "-c",
                        "import sys, zipfile; zipfile.ZipFile(sys.argv[1], 'w').writestr('empty', '')", path}) >= 0.0;
}

// A program that reads one file, as `command` gives its command line for a
// file: its run on `file` less its start-up on `file` + ".empty", written
// beside it with only `emptyInput`.
inline Contestant ProgramOnFile(const std::string& label,
                                std::function<std::vector<std::string>(const std::string&)> command,
                                const std::string& file, const std::string& emptyInput)
{
    const std::string empty = file + ".empty";
    if (std::FILE* out = std::fopen(empty.c_str(), "w")) {
        std::fputs(emptyInput.c_str(), out);
        std::fclose(out);
    }
    return {label, ProgramWork(command(file), command(empty))};
}

// yajl's own checker over a JSON file: the floor the JSON readers are
// compared with.
inline Contestant JsonVerify(const std::string& file)
{
    return ProgramOnFile(
        "json_verify",
        [](const std::string& input) -> std::vector<std::string> {
            return {"/bin/sh", "-c", "exec json_verify -q -c -u < '" + input + "'"};
        },
        file, "{}\n");
}

// expat's own checker over an XML file.
inline Contestant Xmlwf(const std::string& file)
{
    return ProgramOnFile(
        "xmlwf", [](const std::string& input) -> std::vector<std::string> { return {"xmlwf", input}; }, file,
        "<a/>\n");
}

// The medians in milliseconds, then each contestant's over that of
// contestants[floor], with `floorWords` saying what 1 means.
inline void PrintMedianRatios(const std::vector<Contestant>& contestants, std::size_t floor,
                              const std::string& floorWords)
{
    std::printf("\nMedians over the turns:\n");
    for (const Contestant& contestant : contestants)
        std::printf("%-60s %8.2f ms\n", contestant.label.c_str(), contestant.Median() * 1e3);
    std::printf("Ratios of the medians (1 is as fast as %s):\n", floorWords.c_str());
    for (std::size_t i = 0; i < contestants.size(); ++i) {
        if (i != floor)
            PrintRatio(contestants[i].label + " / " + contestants[floor].label, contestants[i].Median(),
                       contestants[floor].Median());
    }
}

}
