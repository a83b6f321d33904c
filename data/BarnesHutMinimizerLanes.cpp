#include "data/BarnesHutMinimizer.h"

#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>

// No FMA: a fused multiply-add would round differently from the scalar
// arithmetic that the lanes must repeat.
#define CORVANE_LANES __attribute__((target("avx2")))

// glibc's libmvec: powf over eight lanes, within one unit in the last place
// as the scalar powf.
extern "C" CORVANE_LANES __m256 _ZGVdN8vv_powf(__m256 bases, __m256 exponents);
#endif

namespace GeneRelation {

#if defined(__x86_64__)

namespace {

struct LaneWalk
{
    const QuadCell* cells;
    int node;
    __m256 xs;
    __m256 ys;
    // The node's weight times the repulsion factor.
    float nodeFactor;
    float exponent;
};

CORVANE_LANES __m256 Distances(__m256 xs, __m256 ys, float x, float y)
{
    __m256 dx = _mm256_sub_ps(xs, _mm256_set1_ps(x));
    __m256 dy = _mm256_sub_ps(ys, _mm256_set1_ps(y));
    return _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)));
}

CORVANE_LANES __m256 Powers(__m256 bases, float exponent)
{
    if (exponent == 1.0f)
        return bases;
    return _ZGVdN8vv_powf(bases, _mm256_set1_ps(exponent));
}

CORVANE_LANES __m256 LaneMask(unsigned lanes)
{
    const __m256i bits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    __m256i chosen = _mm256_and_si256(_mm256_set1_epi32(static_cast<int>(lanes)), bits);
    return _mm256_castsi256_ps(_mm256_cmpeq_epi32(chosen, bits));
}

// The repulsion of one cell taken as a body, in the chosen lanes; 0 in
// the others.
CORVANE_LANES __m256 RepulsionTerms(__m256 distances, float weightFactor, float exponent, unsigned lanes)
{
    if (exponent == 0.0f) {
        alignas(32) float distance[8];
        alignas(32) float term[8] = {};
        _mm256_store_ps(distance, distances);
        for (int i = 0; i < 8; ++i) {
            if (lanes & (1u << i))
                term[i] = -(weightFactor * std::log(distance[i]));
        }
        return _mm256_load_ps(term);
    }
    __m256 terms = _mm256_div_ps(_mm256_mul_ps(_mm256_set1_ps(weightFactor), Powers(distances, exponent)),
                                 _mm256_set1_ps(exponent));
    terms = _mm256_xor_ps(terms, _mm256_set1_ps(-0.0f));
    return _mm256_and_ps(terms, LaneMask(lanes));
}

// Each lane adds its terms in the order of the scalar walk.
CORVANE_LANES void WalkLanes(const LaneWalk& walk, std::int32_t index, unsigned lanes, __m256& energies)
{
    const QuadCell& cell = walk.cells[index];
    if (cell.leaf == walk.node)
        return;
    __m256 distances = Distances(walk.xs, walk.ys, cell.barycentreX, cell.barycentreY);
    unsigned open = 0;
    if (cell.leaf < 0) {
        __m256 near = _mm256_cmp_ps(distances, _mm256_set1_ps(2.0f * cell.size), _CMP_LT_OQ);
        open = lanes & static_cast<unsigned>(_mm256_movemask_ps(near));
    }
    unsigned bodies = lanes & ~open;
    if (bodies != 0)
        energies = _mm256_add_ps(energies,
                                 RepulsionTerms(distances, walk.nodeFactor * cell.weight, walk.exponent, bodies));
    if (open == 0)
        return;
    for (std::int32_t child : cell.children) {
        if (child >= 0)
            WalkLanes(walk, child, open, energies);
    }
}

bool HasLanes()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

}

CORVANE_LANES bool BarnesHutMinimizer::AllCandidateEnergies(int node, const float* xs, const float* ys,
                                                            float* energies) const
{
    if (!HasLanes())
        return false;
    __m256 candidateXs = _mm256_loadu_ps(xs);
    __m256 candidateYs = _mm256_loadu_ps(ys);
    __m256 repulsion = _mm256_setzero_ps();
    if (!tree.IsEmpty()) {
        LaneWalk walk{tree.GetCells().data(), node, candidateXs, candidateYs, weights[node] * repulsionFactor,
                      repulsionExponent};
        WalkLanes(walk, 0, 0xffu, repulsion);
    }
    __m256 attraction = _mm256_setzero_ps();
    __m256 exponent = _mm256_set1_ps(attractionExponent);
    for (int e = neighbourStart[node]; e < neighbourStart[node + 1]; ++e) {
        int other = neighbourIndex[e];
        __m256 powers = Powers(Distances(candidateXs, candidateYs, positions[2 * other], positions[2 * other + 1]),
                               attractionExponent);
        attraction = _mm256_add_ps(attraction,
                                   _mm256_div_ps(_mm256_mul_ps(_mm256_set1_ps(neighbourWeight[e]), powers), exponent));
    }
    float gravitationWeight = weights[node] * gravitationFactor * repulsionFactor;
    __m256 gravitation = _mm256_div_ps(
        _mm256_mul_ps(_mm256_set1_ps(gravitationWeight),
                      Powers(Distances(candidateXs, candidateYs, barycentre[0], barycentre[1]), attractionExponent)),
        exponent);
    _mm256_storeu_ps(energies, _mm256_add_ps(_mm256_add_ps(repulsion, attraction), gravitation));
    return true;
}

#else

bool BarnesHutMinimizer::AllCandidateEnergies(int, const float*, const float*, float*) const
{
    return false;
}

#endif

}
