// Ray picks over the 100,000 points of an expression point layer, against
// the floor of a flat loop doing the same distance test over an array of
// the same positions and radii, for the same rays in the same run.

#include "BenchSupport.h"
#include "ExpressionPointCloud.h"

#include "core/VectorMath.h"
#include "scene/layers/ExpressionRenderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// The start point and direction handed unchanged to both layer.Pick and FlatPick, so the two
// benchmarks test the same lines.
struct Ray
{
    Vector3 origin;
    Vector3 direction;
};

// Rays down z through points of the grid and between them.
std::vector<Ray> Rays(const bench::ExpressionPointCloud& cloud)
{
    std::vector<Ray> rays;
    // 64 rays spread over the cloud by stepping 1567 points at a time modulo the point count: i =
    // 1 takes point 1567, i = 2 takes point 3134. Odd rays start exactly over their point, and
    // even rays start 0.03 further along x. All of them start at z = 100 and point down -z.
    for (std::size_t i = 0; i < 64; ++i) {
        const Expressor& point = cloud.points[(i * 1567) % cloud.points.size()];
        float offset = (i % 2) ? 0.0f : 0.03f;
        rays.push_back({{point.x + offset, point.y, 100}, {0, 0, -1}});
    }
    return rays;
}

struct Sphere
{
    Vector3 centre;
    float radius;
};

// Tests every sphere in order and keeps the nearest hit. A hit is measured as the distance from
// the ray's origin to the centre, less the radius. The id is the sphere's index plus one, so when
// nothing is hit it stays 0 and FLT_MAX is returned.
float FlatPick(const std::vector<Sphere>& spheres, const Ray& ray, int* id)
{
    float best = FLT_MAX;
    *id = 0;
    for (std::size_t i = 0; i < spheres.size(); ++i) {
        const Sphere& s = spheres[i];
        // Written as a negated <= so that a NaN distance also counts as a miss.
        if (!(PointLineDistance(ray.origin, ray.direction, s.centre) <= s.radius))
            continue;
        Vector3 d;
        Subtract(ray.origin, s.centre, &d);
        float distance = std::sqrt(Dot(d, d)) - s.radius;
        // A strict < keeps the first of two spheres at equal distance.
        if (distance < best) {
            best = distance;
            *id = static_cast<int>(i) + 1;
        }
    }
    return best;
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::ExpressionPointCloud cloud;
    ExpressionRenderer layer(&cloud.scene, &cloud.dataSet, false);
    const std::vector<Ray> rays = Rays(cloud);
    std::vector<Sphere> spheres;
    for (const Expressor& point : cloud.points)
        spheres.push_back({{point.x, point.y, point.z}, std::max(layer.GetGlyphSize(&point), 0.15f)});

    benchmark::RegisterBenchmark("layer_pick", [&](benchmark::State& state) {
        std::size_t next = 0;
        int id = 0;
        for (auto _ : state) {
            // next wraps at 64, so both loops cycle through the same rays in the same order. The
            // id from each pick is written but not read.
            benchmark::DoNotOptimize(layer.Pick(rays[next].origin, rays[next].direction, &id));
            next = (next + 1) % rays.size();
        }
    })->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("flat_distance_loop", [&](benchmark::State& state) {
        std::size_t next = 0;
        int id = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(FlatPick(spheres, rays[next], &id));
            next = (next + 1) % rays.size();
        }
    })->Unit(benchmark::kMicrosecond)->UseRealTime();

    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    // Prints layer_pick's time over the flat loop's time.
    bench::PrintRatiosTo(recorder, "flat_distance_loop", "a flat loop of the same distance test",
                         {{"ray pick over 100,000 points", "layer_pick"}});
    return 0;
}
