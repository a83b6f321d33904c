#include "data/BarnesHutMinimizer.h"

#include <array>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>

// No FMA: a fused multiply-add would round differently from the scalar
// arithmetic that the lanes must repeat.
#define CORVANE_LANES __attribute__((target("avx2")))

// glibc's libmvec: powf over eight lanes, within one unit in the last place
// as the scalar powf. Each lane's result depends on that lane alone, so the
// lanes may carry the powers of any cells and candidates side by side.
extern "C" CORVANE_LANES __m256 _ZGVdN8vv_powf(__m256 bases, __m256 exponents);
#endif

namespace GeneRelation {

#if defined(__x86_64__)

namespace {

using LaneIndices = std::array<std::int32_t, 8>;

// For each mask of lanes: to pack, the lanes it holds, first to last; to
// unpack, where each lane it holds stands among the packed ones.
constexpr std::array<LaneIndices, 256> MakeLaneIndices(bool unpack)
{
    std::array<LaneIndices, 256> table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        int next = 0;
        for (int lane = 0; lane < 8; ++lane) {
            if (!(mask & (1u << lane)))
                continue;
            if (unpack)
                table[mask][lane] = next;
            else
                table[mask][next] = lane;
            ++next;
        }
    }
    return table;
}

alignas(32) constexpr std::array<LaneIndices, 256> kPackIndices = MakeLaneIndices(false);
alignas(32) constexpr std::array<LaneIndices, 256> kUnpackIndices = MakeLaneIndices(true);

struct LaneWalk
{
    const QuadCell* cells;
    int node;
    __m256 xs;
    __m256 ys;
    // The node's weight times the repulsion factor.
    float nodeFactor;
    float* values;
    int valueCount;
    LaneRecord* records;
    int recordCount;
};

CORVANE_LANES __m256 Distances(__m256 xs, __m256 ys, float x, float y)
{
    __m256 dx = _mm256_sub_ps(xs, _mm256_set1_ps(x));
    __m256 dy = _mm256_sub_ps(ys, _mm256_set1_ps(y));
    return _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)));
}

CORVANE_LANES __m256 LaneMask(unsigned lanes)
{
    const __m256i bits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    __m256i chosen = _mm256_and_si256(_mm256_set1_epi32(static_cast<int>(lanes)), bits);
    return _mm256_castsi256_ps(_mm256_cmpeq_epi32(chosen, bits));
}

// The values have room for eight past the last record's start.
CORVANE_LANES void AddRecord(LaneWalk& walk, __m256 distances, float factor, unsigned mask)
{
    __m256i pack = _mm256_load_si256(reinterpret_cast<const __m256i*>(kPackIndices[mask].data()));
    _mm256_storeu_ps(walk.values + walk.valueCount, _mm256_permutevar8x32_ps(distances, pack));
    walk.records[walk.recordCount++] = LaneRecord{factor, walk.valueCount, mask};
    walk.valueCount += __builtin_popcount(mask);
}

CORVANE_LANES void WalkLanes(LaneWalk& walk, std::int32_t cellCount, unsigned lanes)
{
    // The candidates that each depth's cells are asked for: those for which
    // their parent was opened.
    unsigned depthLanes[QuadTree::kMaximumDepth + 3];
    depthLanes[0] = lanes;
    for (std::int32_t index = 0; index < cellCount;) {
        const QuadCell& cell = walk.cells[index];
        if (cell.leaf == walk.node) {
            index = cell.next;
            continue;
        }
        unsigned asked = depthLanes[cell.depth];
        __m256 distances = Distances(walk.xs, walk.ys, cell.barycentreX, cell.barycentreY);
        unsigned open = 0;
        if (cell.leaf < 0) {
            __m256 near = _mm256_cmp_ps(distances, _mm256_set1_ps(2.0f * cell.size), _CMP_LT_OQ);
            open = asked & static_cast<unsigned>(_mm256_movemask_ps(near));
        }
        unsigned bodies = asked & ~open;
        if (bodies != 0)
            AddRecord(walk, distances, walk.nodeFactor * cell.weight, bodies);
        if (open != 0) {
            depthLanes[cell.depth + 1] = open;
            ++index;
        } else {
            index = cell.next;
        }
    }
}

// Raises the packed distances to the exponent in place, eight to a call.
CORVANE_LANES void RaiseValues(float* values, int count, float exponent)
{
    if (exponent == 1.0f)
        return;
    for (int pad = count; pad % 8 != 0; ++pad)
        values[pad] = 1.0f;
    const __m256 exponents = _mm256_set1_ps(exponent);
    for (int k = 0; k < count; k += 8)
        _mm256_storeu_ps(values + k, _ZGVdN8vv_powf(_mm256_loadu_ps(values + k), exponents));
}

enum class Term
{
    // factor · d^e / e
    Power,
    // -(factor · d^e / e)
    NegatedPower,
    // -(factor · ln d)
    NegatedLogarithm,
};

// The sum, lane by lane and in the records' order, of their terms; lanes a
// record does not hold add nothing.
CORVANE_LANES __m256 SumRecords(const LaneRecord* records, int count, const float* values, float exponent,
                                Term term)
{
    const __m256 exponents = _mm256_set1_ps(exponent);
    const __m256 sign = _mm256_set1_ps(term == Term::Power ? 0.0f : -0.0f);
    __m256 sum = _mm256_setzero_ps();
    for (int r = 0; r < count; ++r) {
        const LaneRecord& record = records[r];
        __m256i unpack = _mm256_load_si256(reinterpret_cast<const __m256i*>(kUnpackIndices[record.mask].data()));
        __m256 value = _mm256_permutevar8x32_ps(_mm256_loadu_ps(values + record.start), unpack);
        __m256 terms = _mm256_mul_ps(_mm256_set1_ps(record.factor), value);
        if (term != Term::NegatedLogarithm)
            terms = _mm256_div_ps(terms, exponents);
        terms = _mm256_xor_ps(terms, sign);
        sum = _mm256_add_ps(sum, _mm256_and_ps(terms, LaneMask(record.mask)));
    }
    return sum;
}

bool HasLanes()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

}

CORVANE_LANES bool BarnesHutMinimizer::LaneCandidateEnergies(int node, const float* xs, const float* ys,
                                                             unsigned slots, float* energies)
{
    if (!HasLanes())
        return false;
    int degree = neighbourStart[node + 1] - neighbourStart[node];
    std::size_t records = tree.GetCells().size() + static_cast<std::size_t>(degree) + 1;
    if (laneRecords.size() < records) {
        laneRecords.resize(records);
        laneValues.resize(8 * records + 16);
    }
    LaneWalk walk{tree.GetCells().data(), node, _mm256_loadu_ps(xs), _mm256_loadu_ps(ys),
                  weights[node] * repulsionFactor, laneValues.data(), 0, laneRecords.data(), 0};

    __m256 repulsion = _mm256_setzero_ps();
    if (!tree.IsEmpty()) {
        WalkLanes(walk, static_cast<std::int32_t>(tree.GetCells().size()), slots);
        if (repulsionExponent == 0.0f) {
            for (int k = 0; k < walk.valueCount; ++k)
                walk.values[k] = std::log(walk.values[k]);
            repulsion = SumRecords(walk.records, walk.recordCount, walk.values, 0.0f, Term::NegatedLogarithm);
        } else {
            RaiseValues(walk.values, walk.valueCount, repulsionExponent);
            repulsion = SumRecords(walk.records, walk.recordCount, walk.values, repulsionExponent,
                                   Term::NegatedPower);
        }
    }

    // The attraction of each neighbour in turn, then the gravitation.
    walk.valueCount = 0;
    walk.recordCount = 0;
    for (int e = neighbourStart[node]; e < neighbourStart[node + 1]; ++e) {
        int other = neighbourIndex[e];
        AddRecord(walk, Distances(walk.xs, walk.ys, positions[2 * other], positions[2 * other + 1]),
                  neighbourWeight[e], slots);
    }
    AddRecord(walk, Distances(walk.xs, walk.ys, barycentre[0], barycentre[1]),
              weights[node] * gravitationFactor * repulsionFactor, slots);
    RaiseValues(walk.values, walk.valueCount, attractionExponent);
    __m256 attraction = SumRecords(walk.records, degree, walk.values, attractionExponent, Term::Power);
    __m256 gravitation = SumRecords(walk.records + degree, 1, walk.values, attractionExponent, Term::Power);
    alignas(32) float sums[8];
    _mm256_store_ps(sums, _mm256_add_ps(_mm256_add_ps(repulsion, attraction), gravitation));
    for (unsigned rest = slots; rest != 0; rest &= rest - 1) {
        int slot = __builtin_ctz(rest);
        energies[slot] = sums[slot];
    }
    return true;
}

#else

bool BarnesHutMinimizer::LaneCandidateEnergies(int, const float*, const float*, unsigned, float*)
{
    return false;
}

#endif

}
