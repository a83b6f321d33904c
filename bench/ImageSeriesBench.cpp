#include "atlas/ImageSeries.h"

#include <benchmark/benchmark.h>

namespace {

// A coronal series of the usual kind: sections 25 units apart, points spread
// over its whole depth as a data set's sampled voxels are.
ImageSeries CoronalSeries(int count)
{
    ImageSeries series;
    series.trv = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int i = 0; i < count; ++i) {
        SectionImage& section = series.sections[static_cast<unsigned>(i)];
        section.number = i;
        section.z = i * 25;
        section.tvs = {0.5f, 0, 0, 0.5f, 10, 20};
    }
    return series;
}

void FindNearestSection(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const ImageSeries series = CoronalSeries(count);
    const float depth = static_cast<float>(count * 25);
    float s = 0;
    for (auto _ : state) {
        float u = 0, v = 0;
        benchmark::DoNotOptimize(series.FindNearestSection(100, 200, s, &u, &v));
        benchmark::DoNotOptimize(u);
        s += 7.3f;
        if (s > depth)
            s = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

}

BENCHMARK(FindNearestSection)->Arg(50)->Arg(500)->Arg(5000);

BENCHMARK_MAIN();
