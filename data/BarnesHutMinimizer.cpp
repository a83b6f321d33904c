/*
 * Lays out a RelationGraph in the plane by lowering an energy made of pairwise repulsion, edge
 * attraction and a pull toward the weighted barycentre, one node at a time. Minimize copies
 * positions, weights and edges into flat arrays and fixes the repulsion factor. It then runs
 * kLayoutSweeps sweeps, each rebuilding the tree over current positions and taking that step's
 * exponents. In a sweep each node gets a step from its energy's direction divided by its
 * curvature, with the tree standing in for far groups by their barycentre. Candidate points along
 * that step are tried, and a chosen one moves the node and updates the tree. Final positions are
 * written back and scaled into the unit square.
 */
#include "data/BarnesHutMinimizer.h"

#include "data/GraphNode.h"
#include "data/LayoutSchedule.h"
#include "data/RelationGraph.h"

#include <bit>
#include <cmath>
#include <unordered_map>

namespace GeneRelation {

namespace {

// Candidate i lies at kMultiples[i]/32 of the computed step, and i is both its slot in the energy
// arrays and its bit in every mask.
constexpr int kMultiples[8] = {32, 16, 8, 4, 2, 1, 64, 128};
// The slots of 32, 16, 64 and 128.
constexpr unsigned kLikelySlots = 0xc3u;

// Single precision throughout: the powers differ from double ones rounded
// to float only in their last bits, at a fraction of the cost. The final
// model's exponents need no power at all.
float Power(float base, float exponent)
{
    if (exponent == 1.0f)
        return base;
    if (exponent == -1.0f)
        return 1.0f / base;
    // Exponents 1, -1 and -2 need at most one division instead of std::pow.
    if (exponent == -2.0f)
        return 1.0f / (base * base);
    return std::pow(base, exponent);
}

float Logarithm(float value)
{
    return std::log(value);
}

float SquaredDistance(float x0, float y0, float x1, float y1)
{
    float dx = x0 - x1;
    float dy = y0 - y1;
    return dx * dx + dy * dy;
}

// A float square root is the double one rounded back to float.
float Distance(float x0, float y0, float x1, float y1)
{
    return std::sqrt(SquaredDistance(x0, y0, x1, y1));
}

// multiple must be one of the eight values in kMultiples; 64 gives slot 6.
int SlotOf(int multiple)
{
    int slot = 0;
    while (kMultiples[slot] != multiple)
        ++slot;
    return slot;
}

}

BarnesHutMinimizer::BarnesHutMinimizer(RelationGraph* graph)
    : graph(graph)
{
}

void BarnesHutMinimizer::CopyGraph()
{
    std::size_t count = static_cast<std::size_t>(graph->GetNodeCount());
    nodes.clear();
    nodes.reserve(count);
    // Array index i is the graph's i-th node in iteration order; indexOf maps each GraphNode back
    // to i so that edges can be stored by index.
    std::unordered_map<const GraphNode*, int> indexOf;
    indexOf.reserve(count);
    for (auto it = graph->Begin(); it != graph->End(); ++it) {
        indexOf.emplace(it->second, static_cast<int>(nodes.size()));
        nodes.push_back(it->second);
    }
    positions.assign(2 * count, 0.0f);
    weights.assign(count, 0.0f);
    // Compressed rows: node i's neighbours run from neighbourStart[i] up to neighbourStart[i + 1],
    // and the extra last entry closes the final row.
    neighbourStart.assign(count + 1, 0);
    neighbourIndex.clear();
    neighbourWeight.clear();
    totalEdgeWeight = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const GraphNode* node = nodes[i];
        positions[2 * i] = node->GetPosition()[0];
        positions[2 * i + 1] = node->GetPosition()[1];
        weights[i] = node->GetWeight();
        neighbourStart[i] = static_cast<int>(neighbourIndex.size());
        for (auto n = node->NeighboursBegin(); n != node->NeighboursEnd(); ++n) {
            // A self-loop's weight still counts toward totalEdgeWeight but is left out of the
            // neighbour lists, since its distance is always zero.
            totalEdgeWeight += n->second;
            if (n->first == node)
                continue;
            neighbourIndex.push_back(indexOf.at(n->first));
            neighbourWeight.push_back(n->second);
        }
    }
    neighbourStart[count] = static_cast<int>(neighbourIndex.size());
}

float BarnesHutMinimizer::ComputeRepulsionFactor() const
{
    float totalWeight = 0.0f;
    for (float weight : weights)
        totalWeight += weight;
    // A non-positive or NaN total node or edge weight keeps factor 1.
    if (!(totalWeight > 0.0f) || !(totalEdgeWeight > 0.0f))
        return 1.0f;
    // Factor = W^((a - r)/2) · E / W²; with a = 1, r = 0, W = 4 and E = 8 this is 2 · 8 / 16 = 1.
    return Power(totalWeight, (attractionExponent - repulsionExponent) / 2.0f) * totalEdgeWeight / totalWeight /
           totalWeight;
}

void BarnesHutMinimizer::ComputeBarycentre()
{
    float sumX = 0.0f;
    float sumY = 0.0f;
    float sumWeight = 0.0f;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        sumX += weights[i] * positions[2 * i];
        sumY += weights[i] * positions[2 * i + 1];
        sumWeight += weights[i];
    }
    if (sumWeight > 0.0f) {
        barycentre[0] = sumX / sumWeight;
        barycentre[1] = sumY / sumWeight;
    } else {
        barycentre[0] = barycentre[1] = 0.0f;
    }
}

void BarnesHutMinimizer::BuildTree()
{
    tree.Build(positions.data(), weights.data(), static_cast<int>(weights.size()));
}

float BarnesHutMinimizer::RepulsionTerm(float weightFactor, float distance) const
{
    if (repulsionExponent == 0.0f)
        return -(weightFactor * Logarithm(distance));
    return -(weightFactor * Power(distance, repulsionExponent) / repulsionExponent);
}

void BarnesHutMinimizer::RepulsionAtStart(int node, float& energy, Direction& direction) const
{
    const std::vector<QuadCell>& cells = tree.GetCells();
    float x = positions[2 * node];
    float y = positions[2 * node + 1];
    std::int32_t end = static_cast<std::int32_t>(cells.size());
    // Walks the cells without recursion: an opened cell continues at index + 1, while a cell taken
    // whole, or the node's own leaf, continues at its next.
    for (std::int32_t index = 0; index < end;) {
        const QuadCell& cell = cells[index];
        if (cell.leaf == node) {
            index = cell.next;
            continue;
        }
        float squared = SquaredDistance(x, y, cell.barycentreX, cell.barycentreY);
        float distance = std::sqrt(squared);
        // An inner cell nearer than twice its size is opened; otherwise its whole weight acts from
        // its barycentre. A cell of size 1 is opened at distance 1.5 and taken whole at 3.
        if (cell.leaf < 0 && distance < 2.0f * cell.size) {
            ++index;
            continue;
        }
        index = cell.next;
        float weightFactor = weights[node] * repulsionFactor * cell.weight;
        // One power serves the energy (d^r) and the direction (d^(r-2)).
        float power = 1.0f;
        // With exponent 0 the energy is −w·ln d and power stays 1, so k = w/d² matches the
        // logarithm's derivative.
        if (repulsionExponent == 0.0f) {
            energy += -(weightFactor * Logarithm(distance));
        } else {
            power = Power(distance, repulsionExponent);
            energy += -(weightFactor * power / repulsionExponent);
        }
        if (weights[node] != 0.0f && distance != 0.0f) {
            float k = weightFactor * (power / squared);
            direction.x -= (cell.barycentreX - x) * k;
            direction.y -= (cell.barycentreY - y) * k;
            // The summed curvature later divides the summed direction in EnergyAndDirection to
            // give the step.
            direction.curvature += std::fabs(repulsionExponent - 1.0f) * k;
        }
    }
}

void BarnesHutMinimizer::RepulsionOfCandidates(std::int32_t index, int node, const float* xs, const float* ys,
                                               unsigned mask, float* energies) const
{
    const QuadCell& cell = tree.GetCells()[index];
    if (cell.leaf == node)
        return;
    float weightFactor = weights[node] * repulsionFactor * cell.weight;
    unsigned open = 0;
    // Visits each set bit: rest &= rest − 1 clears the lowest bit and countr_zero names it, so
    // mask 0b1010 visits candidates 1 then 3.
    for (unsigned rest = mask; rest != 0; rest &= rest - 1) {
        int i = std::countr_zero(rest);
        float distance = Distance(xs[i], ys[i], cell.barycentreX, cell.barycentreY);
        // Only candidates that need this cell opened go on to its children, so each child is
        // walked for those alone.
        if (cell.leaf < 0 && distance < 2.0f * cell.size)
            open |= 1u << i;
        else
            energies[i] += RepulsionTerm(weightFactor, distance);
    }
    if (open == 0)
        return;
    for (std::int32_t child : cell.children) {
        if (child >= 0)
            RepulsionOfCandidates(child, node, xs, ys, open, energies);
    }
}

float BarnesHutMinimizer::AttractionEnergy(int node, float x, float y) const
{
    float energy = 0.0f;
    for (int e = neighbourStart[node]; e < neighbourStart[node + 1]; ++e) {
        int other = neighbourIndex[e];
        float distance = Distance(x, y, positions[2 * other], positions[2 * other + 1]);
        energy += neighbourWeight[e] * Power(distance, attractionExponent) / attractionExponent;
    }
    return energy;
}

float BarnesHutMinimizer::GravitationEnergy(int node, float x, float y) const
{
    float distance = Distance(x, y, barycentre[0], barycentre[1]);
    // Shaped like attraction toward the barycentre, scaled by the node's weight, gravitationFactor
    // and repulsionFactor.
    return weights[node] * gravitationFactor * repulsionFactor * Power(distance, attractionExponent) /
           attractionExponent;
}

float BarnesHutMinimizer::AttractionAtStart(int node, float& energy, float direction[2]) const
{
    float x = positions[2 * node];
    float y = positions[2 * node + 1];
    float curvature = 0.0f;
    for (int e = neighbourStart[node]; e < neighbourStart[node + 1]; ++e) {
        int other = neighbourIndex[e];
        float otherX = positions[2 * other];
        float otherY = positions[2 * other + 1];
        float squared = SquaredDistance(x, y, otherX, otherY);
        float distance = std::sqrt(squared);
        float power = Power(distance, attractionExponent);
        energy += neighbourWeight[e] * power / attractionExponent;
        if (distance == 0.0f)
            continue;
        float k = power / squared * neighbourWeight[e];
        direction[0] += (otherX - x) * k;
        direction[1] += (otherY - y) * k;
        curvature += std::fabs(attractionExponent - 1.0f) * k;
    }
    return curvature;
}

float BarnesHutMinimizer::GravitationAtStart(int node, float& energy, float direction[2]) const
{
    float x = positions[2 * node];
    float y = positions[2 * node + 1];
    float squared = SquaredDistance(x, y, barycentre[0], barycentre[1]);
    float power = Power(std::sqrt(squared), attractionExponent);
    float factor = weights[node] * gravitationFactor * repulsionFactor;
    // Assigned rather than added, unlike the other AtStart helpers; the caller passes a zeroed
    // total.
    energy = factor * power / attractionExponent;
    float k = factor * (power / squared);
    direction[0] += (barycentre[0] - x) * k;
    direction[1] += (barycentre[1] - y) * k;
    return std::fabs(attractionExponent - 1.0f) * k;
}

float BarnesHutMinimizer::EnergyAndDirection(int node, float result[2])
{
    Direction repulsion;
    float repulsionEnergy = 0.0f;
    if (!tree.IsEmpty())
        RepulsionAtStart(node, repulsionEnergy, repulsion);
    float direction[2] = {repulsion.x, repulsion.y};
    float attractionEnergy = 0.0f;
    float gravitationEnergy = 0.0f;
    float curvature = repulsion.curvature;
    curvature += AttractionAtStart(node, attractionEnergy, direction);
    curvature += GravitationAtStart(node, gravitationEnergy, direction);
    float energy = repulsionEnergy + attractionEnergy + gravitationEnergy;

    result[0] = result[1] = 0.0f;
    // Without curvature no step can be formed, so the node stays put and only its energy is
    // reported.
    if (curvature == 0.0f)
        return energy;
    float dx = direction[0] / curvature;
    float dy = direction[1] / curvature;
    if (!tree.IsEmpty()) {
        // The step is capped at an eighth of the root cell's size; with a root of size 16, a step
        // of length 5 is shortened to 2 in the same direction.
        float limit = tree.GetCells()[0].size / 8.0f;
        float length = std::sqrt(dx * dx + dy * dy);
        if (length > limit) {
            dx = dx / length * limit;
            dy = dy / length * limit;
        }
    }
    // However the energies come out, a node never moves to a point that is
    // not a number.
    if (std::isfinite(dx) && std::isfinite(dy)) {
        result[0] = dx;
        result[1] = dy;
    }
    return energy;
}

void BarnesHutMinimizer::CandidateEnergies(int node, const float* xs, const float* ys, unsigned mask,
                                           float* energies)
{
    for (int i = 0; i < kCandidates; ++i) {
        if (mask & (1u << i))
            energies[i] = 0.0f;
    }
    if (!tree.IsEmpty())
        RepulsionOfCandidates(0, node, xs, ys, mask, energies);
    for (int i = 0; i < kCandidates; ++i) {
        if (mask & (1u << i))
            energies[i] = energies[i] + AttractionEnergy(node, xs[i], ys[i]) + GravitationEnergy(node, xs[i], ys[i]);
    }
}

float BarnesHutMinimizer::RunSweep()
{
    float total = 0.0f;
    int count = static_cast<int>(nodes.size());
    for (int node = 0; node < count; ++node) {
        float direction[2];
        float best = EnergyAndDirection(node, direction);
        if (direction[0] != 0.0f || direction[1] != 0.0f) {
            float start[2] = {positions[2 * node], positions[2 * node + 1]};
            // Scaled to a 32nd, so multiple 32 is the full step, 1 a 32nd of it and 128 four times
            // it.
            direction[0] *= 0.03125f;
            direction[1] *= 0.03125f;
            float xs[kCandidates];
            float ys[kCandidates];
            for (int i = 0; i < kCandidates; ++i) {
                xs[i] = start[0] + direction[0] * static_cast<float>(kMultiples[i]);
                ys[i] = start[1] + direction[1] * static_cast<float>(kMultiples[i]);
            }
            float energies[kCandidates];
            // Nearly every search asks for 32, 16 and 64, a third of them for
            // 128 too, and hardly any for the smaller multiples: one walk
            // takes the likely four, a second the rest when asked. Without
            // lanes the multiples are asked for in pairs, which share their
            // walks of the tree.
            unsigned known = LaneCandidateEnergies(node, xs, ys, kLikelySlots, energies) ? kLikelySlots : 0u;
            bool lanes = known != 0;
            StepChoice choice = SearchStepMultiple(best, [&](int multiple) {
                int slot = SlotOf(multiple);
                if (!(known & (1u << slot))) {
                    // With lanes every unknown slot is fetched in one walk. Without them, the pair
                    // holding the slot, 3 << (slot & ~1), is fetched: asking for 2 (slot 4)
                    // fetches slots 4 and 5, the multiples 2 and 1.
                    unsigned wanted = lanes ? 0xffu & ~known : 3u << (slot & ~1);
                    if (!lanes)
                        CandidateEnergies(node, xs, ys, wanted, energies);
                    else
                        LaneCandidateEnergies(node, xs, ys, wanted, energies);
                    known |= wanted;
                }
                return energies[slot];
            });
            best = choice.energy;
            // A non-positive multiple keeps the node in place; otherwise it takes that candidate,
            // and MoveNode is given the old point, the new one and the weight.
            if (choice.multiple > 0) {
                int slot = SlotOf(choice.multiple);
                positions[2 * node] = xs[slot];
                positions[2 * node + 1] = ys[slot];
                tree.MoveNode(start, &positions[2 * node], weights[node]);
            }
        }
        // The total adds each node's energy at the point it keeps, measured against positions as
        // they stood when it was visited.
        total += best;
    }
    return total;
}

void BarnesHutMinimizer::WriteBack() const
{
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        nodes[i]->GetPosition()[0] = positions[2 * i];
        nodes[i]->GetPosition()[1] = positions[2 * i + 1];
    }
}

void BarnesHutMinimizer::Minimize()
{
    // The final exponents are set before ComputeRepulsionFactor, so they alone fix the factor for
    // every step, even as the exponents change.
    attractionExponent = kFinalExponents.attraction;
    repulsionExponent = kFinalExponents.repulsion;
    gravitationFactor = 0.01f;
    // With one node or none, nothing moves or is scaled, though exponents and gravitationFactor
    // are still set.
    if (graph->GetNodeCount() <= 1)
        return;
    CopyGraph();
    repulsionFactor = ComputeRepulsionFactor();
    for (int step = 1; step <= kLayoutSweeps; ++step) {
        // Barycentre and tree are rebuilt at each sweep's start; within a sweep the barycentre
        // stays fixed while MoveNode updates the tree.
        ComputeBarycentre();
        BuildTree();
        LayoutExponents exponents = ExponentsForStep(step);
        attractionExponent = exponents.attraction;
        repulsionExponent = exponents.repulsion;
        // A non-finite total ends the sweeps early, and the positions reached so far are still
        // written back.
        if (!std::isfinite(RunSweep()))
            break;
    }
    WriteBack();
    if (!tree.IsEmpty())
        ScaleIntoUnitSquare(tree.GetCells()[0].box, *graph);
}

void ScaleIntoUnitSquare(const CellBox& box, RelationGraph& graph)
{
    float width = box.maxX - box.minX;
    float height = box.maxY - box.minY;
    float scale;
    float offsetX;
    float offsetY;
    // The longer side is scaled to 1 and the shorter centred: a box 0–4 wide and 0–2 high gets
    // scale 0.25 and offsetY 1, so y runs from 0.25 to 0.75.
    if (width > height) {
        scale = 1.0f / width;
        offsetX = -box.minX;
        offsetY = (width - height) / 2.0f - box.minY;
    } else {
        scale = 1.0f / height;
        offsetX = (height - width) / 2.0f - box.minX;
        offsetY = -box.minY;
    }
    // No extent, or one so small that its inverse overflows, would leave
    // positions that are not numbers.
    if (!std::isfinite(scale))
        return;
    for (auto it = graph.Begin(); it != graph.End(); ++it) {
        GraphNode* node = it->second;
        float* position = node->GetPosition();
        position[0] = (position[0] + offsetX) * scale;
        position[1] = (position[1] + offsetY) * scale;
        // Size is half the square root of the weight in scaled units; weight 4 with scale 0.25
        // gives 0.25.
        node->SetSize(static_cast<float>(std::sqrt(static_cast<double>(node->GetWeight()))) * scale * 0.5f);
    }
}

}
