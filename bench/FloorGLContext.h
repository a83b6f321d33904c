#pragma once

// A floor's own GL context: a second EGL context on Mesa's surfaceless
// display, sharing nothing with the program's, with a framebuffer object of
// the frame's size bound in it. A floor sets its state here once and draws
// without inheriting the lights, matrices and enables the program left in
// its own context. Needs the program's OffscreenGLContext to exist (the
// entry points are loaded and the display initialised).

#include "BenchSupport.h"

#include "gl/GLNames.h"
#include "support/OffscreenFramebuffer.h"
#include "support/OffscreenGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <cstdint>
#include <vector>

namespace bench {

class FloorGLContext
{
public:
    FloorGLContext(int width, int height) : made(MakeSurfacelessContext())
    {
        MakeCurrent();
        framebuffer = std::make_unique<OffscreenFramebuffer>(width, height);
        ReturnToProgram();
    }

    ~FloorGLContext()
    {
        MakeCurrent();
        framebuffer.reset();
        ReturnToProgram();
        DestroySurfacelessContext(made);
    }

    FloorGLContext(const FloorGLContext&) = delete;
    FloorGLContext& operator=(const FloorGLContext&) = delete;

    // The program's names must not be deleted here while the floor draws:
    // its context counts as released until ReturnToProgram.
    void MakeCurrent()
    {
        ReportGLContextReleased();
        if (!eglMakeCurrent(made.display, made.surface, made.surface, made.context))
            throw std::runtime_error("The floor's context could not be made current.");
    }

    static void ReturnToProgram() { OffscreenGLContext::Instance()->MakeCurrent(); }

    // What `draw` leaves in this context's framebuffer, drawn once from the
    // program's context.
    template <class Draw> std::vector<std::uint32_t> PixelsOf(Draw draw)
    {
        MakeCurrent();
        draw();
        std::vector<std::uint32_t> pixels = framebuffer->ReadPixels();
        ReturnToProgram();
        return pixels;
    }

private:
    SurfacelessContext made;
    std::unique_ptr<OffscreenFramebuffer> framebuffer;
};

// A floor drawn in its own context in the steady state, as RegisterSteadyDraw
// times the program's frames: the context is made current before the
// untimed rounds and the program's context again after the timed ones. A
// floor whose pixels were not found like the frame's is not timed at all:
// `unlike` names how they differ (empty when alike).
template <class Draw>
void RegisterFloorDraw(const std::string& name, FloorGLContext* floor, const std::string* unlike, Draw draw)
{
    benchmark::RegisterBenchmark(name.c_str(), [floor, unlike, draw](benchmark::State& state) {
        if (!unlike->empty()) {
            state.SkipWithError(unlike->c_str());
            for (auto _ : state) {
            }
            return;
        }
        floor->MakeCurrent();
        draw();
        draw();
        for (auto _ : state)
            draw();
        FloorGLContext::ReturnToProgram();
    })->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The frame and its floor drawn in turns, a pair an iteration, so that both
// meet the same load on a shared machine; `ratios` gets each pair's frame
// time over its floor time (the switch between the contexts is not timed).
template <class Frame, class Draw>
void RegisterInTurns(const std::string& name, FloorGLContext* floor, const std::string* unlike,
                     std::vector<double>* ratios, Frame frame, Draw draw)
{
    benchmark::RegisterBenchmark(name.c_str(), [floor, unlike, ratios, frame, draw](benchmark::State& state) {
        if (!unlike->empty()) {
            state.SkipWithError(unlike->c_str());
            for (auto _ : state) {
            }
            return;
        }
        using Clock = std::chrono::steady_clock;
        frame();
        floor->MakeCurrent();
        draw();
        FloorGLContext::ReturnToProgram();
        for (auto _ : state) {
            const Clock::time_point frameStart = Clock::now();
            frame();
            const Clock::time_point frameEnd = Clock::now();
            floor->MakeCurrent();
            const Clock::time_point floorStart = Clock::now();
            draw();
            const Clock::time_point floorEnd = Clock::now();
            FloorGLContext::ReturnToProgram();
            ratios->push_back(std::chrono::duration<double>(frameEnd - frameStart).count() /
                              std::chrono::duration<double>(floorEnd - floorStart).count());
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);
}

// "label: median (of n pairs)", or a note when no pair ran.
inline void PrintMedianInTurns(const std::string& label, std::vector<double> ratios)
{
    if (ratios.empty()) {
        std::printf("%-60s %8s\n", label.c_str(), "n/a");
        return;
    }
    std::sort(ratios.begin(), ratios.end());
    const std::size_t middle = ratios.size() / 2;
    const double median = ratios.size() % 2 ? ratios[middle] : (ratios[middle - 1] + ratios[middle]) / 2;
    std::printf("%-60s %8.2f   (%.2f to %.2f over %zu pairs)\n", label.c_str(), median, ratios.front(),
                ratios.back(), ratios.size());
}

}
