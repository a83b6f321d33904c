/*
 * Holds microarray probe samples for each atlas space: a value table with the mean and deviation
 * in front of the levels, the sample point set, and an index between sample keys and expressor
 * ids. SetSampleValues stores the levels, computes their statistics and hands the points to
 * SetSamplePoints. SetSamplePoints builds expressors only for samples that have a position and a
 * level, then rebuilds the structure values. SetSamplePoints does nothing for a space without a
 * value table, so SetSampleValues or AddSpace must come first. The other methods translate between
 * sample keys and expressor ids, place expressors and build the viewer addresses and info text.
 */
#include "data/MicroarrayExpression.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "atlas/GeneColorModes.h"
#include "atlas/PointSet.h"
#include "atlas/StructureMeshSet.h"
#include "core/MatrixMath.h"
#include "data/BrainExpressionModel.h"
#include "data/DataSetDefaults.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <stdexcept>

namespace {

// What the probe text names for a sample without a structure.
const BrainStructure kNoStructure;

// A sample is drawn at its structure's centre only where the mesh set
// answers with a point inside the volume.
bool IsInsideVolume(const float* point)
{
    // A null point, or one with any coordinate at or below zero, counts as outside.
    return point && point[0] > 0.0f && point[1] > 0.0f && point[2] > 0.0f;
}

}

MicroarrayExpression::MicroarrayExpression(const std::string& geneName, const std::string& geneSymbol,
                                           const std::string& probe, int probeIdentifier, int geneIdentifier,
                                           int entrezIdentifier)
    : GeneExpression("", "")
    , probeId(probeIdentifier)
    , probeName(probe.empty() ? "n/a" : probe)
{
    // The base class is given empty strings and the gene fields are set here.
    name = geneName;
    symbol = geneSymbol;
    geneId = geneIdentifier;
    entrezId = entrezIdentifier;
    defaultRange = kMicroarrayDataSetRange;
    displayRange = kMicroarrayDataSetRange;
}

MicroarrayExpression::~MicroarrayExpression() = default;

bool MicroarrayExpression::AddSpace(AtlasSpace* space)
{
    // When the base class returns false, sample state already held for the space is kept.
    if (!GeneExpression::AddSpace(space))
        return false;
    sampleValues[space].clear();
    sampleIndex[space].Clear();
    samplePoints[space] = nullptr;
    return true;
}

void MicroarrayExpression::SetSampleValues(const float* values, std::shared_ptr<PointSet> points, AtlasSpace* space)
{
    if (!space)
        throw std::invalid_argument("Microarray samples need an atlas space.");
    // The values must cover one level for each point.
    std::size_t count = points ? points->GetPoints().size() : 0;
    if (count > 0 && !values)
        throw std::invalid_argument("Microarray samples need their values.");
    AddSpace(space);
    // When the atlas has more than one space, the probe name is added to the title.
    if (space->GetAtlas()->GetSpaceCount() > 1)
        title = symbol + " - " + probeName;
    else
        title = symbol;
    samplePoints[space] = points;

    std::vector<float>& table = sampleValues[space];
    if (count == 0) {
        // Samples an earlier call gave this space go with their table.
        table.clear();
        sampleIndex[space].Clear();
        ResetExpressors(space, 0);
        return;
    }
    // The table holds the mean at slot 0, the deviation at slot 1 and the levels from slot 2, so
    // three samples need five floats.
    table.assign(count + 2, 0.0f);
    std::copy(values, values + count, table.begin() + 2);

    // Missing levels are infinite; levels that are not numbers come only
    // from damaged answers. Neither may reach the statistics.
    std::size_t present = 0;
    double sum = 0;
    double sumOfSquares = 0;
    for (std::size_t k = 0; k < count; ++k) {
        float value = values[k];
        if (!std::isfinite(value))
            continue;
        ++present;
        sum += value;
        sumOfSquares += static_cast<double>(value) * value;
    }
    // Without a single level there is nothing to scale by: z-scores stay the
    // levels themselves.
    float mean = present > 0 ? static_cast<float>(sum / static_cast<double>(present)) : 0.0f;
    float deviation = 1.0f;
    // A mean of exactly 0 also keeps the deviation at 1, even if the levels differ.
    if (mean != 0.0f) {
        // Rounding can leave a tiny negative variance where all levels are equal.
        double variance = sumOfSquares / static_cast<double>(present) - static_cast<double>(mean) * mean;
        deviation = static_cast<float>(std::sqrt(std::max(variance, 0.0)));
    }
    table[0] = mean;
    table[1] = deviation;
    // The members feed the z-score in WriteExpressorInfo.
    meanIntensity = mean;
    intensityDeviation = deviation;

    SetSamplePoints(space, std::move(points));
}

void MicroarrayExpression::SetSamplePoints(AtlasSpace* space, std::shared_ptr<PointSet> points)
{
    auto values = sampleValues.find(space);
    // Without a value table the space never passed through SetSampleValues or AddSpace.
    if (!space || values == sampleValues.end())
        return;
    const BrainOntology* ontology = space->GetAtlas()->GetOntology();
    const std::vector<float>& table = values->second;
    // The two statistics slots are not levels.
    std::size_t valueCount = table.size() >= 2 ? table.size() - 2 : 0;
    static const std::vector<SamplePoint> kNoSamples;
    const std::vector<SamplePoint>& samples = points ? points->GetPoints() : kNoSamples;

    // Only usable samples get an expressor, so the table stays sorted by id
    // for FindExpressor; the ids still count every sample.
    std::vector<Expressor>& expressors = ResetExpressors(space, samples.size());
    std::vector<std::pair<int, int>> keys;
    keys.reserve(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const SamplePoint& sample = samples[i];
        // A negative coordinate marks a sample without a position, and the index must name one of
        // the stored levels.
        bool placed = sample.x >= 0.0f && sample.y >= 0.0f && sample.z >= 0.0f;
        bool valued = sample.index >= 0 && static_cast<std::size_t>(sample.index) < valueCount;
        if (!placed || !valued)
            continue;
        // Built in place: a copy through the stack stalls on every sample.
        Expressor& expressor = expressors.emplace_back();
        // Ids start at 1, leaving 0 as the lookup result for a missing sample or space.
        expressor.id = static_cast<int>(i + 1);
        expressor.x = sample.x;
        expressor.y = sample.y;
        expressor.z = sample.z;
        // Levels start after the two statistics slots.
        expressor.intensity = table[2 + static_cast<std::size_t>(sample.index)];
        expressor.density = 6000.0f;
        if (sample.structureId != 0)
            expressor.structure = ontology->FindStructureById(sample.structureId);
        // Each pair links the sample's own id to its expressor id.
        keys.emplace_back(sample.id, expressor.id);
    }
    sampleIndex[space].Assign(std::move(keys));
    displayRange = defaultRange;

    // The groups are rebuilt by the code of every data set, whose intensity
    // statistics are not those of the samples.
    float mean = meanIntensity;
    float deviation = intensityDeviation;
    // The statistics are restored on both paths, including when BuildStructureValues throws.
    try {
        BuildStructureValues(nullptr, nullptr);
    } catch (...) {
        meanIntensity = mean;
        intensityDeviation = deviation;
        throw;
    }
    meanIntensity = mean;
    intensityDeviation = deviation;
}

std::shared_ptr<PointSet> MicroarrayExpression::GetSamplePoints(AtlasSpace* space) const
{
    // A null space means the first space.
    if (!space)
        space = GetSpace(0);
    auto found = samplePoints.find(space);
    return found == samplePoints.end() ? nullptr : found->second;
}

std::vector<float>* MicroarrayExpression::GetSampleValues(AtlasSpace* space)
{
    auto found = sampleValues.find(space);
    return found == sampleValues.end() ? nullptr : &found->second;
}

int MicroarrayExpression::FindExpressorId(int sampleKey, AtlasSpace* space) const
{
    auto found = sampleIndex.find(space);
    // An unknown space gives 0, as a sample that is not found does.
    return found == sampleIndex.end() ? 0 : found->second.FindExpressorId(sampleKey);
}

int MicroarrayExpression::GetSampleKey(int expressorId, AtlasSpace* space) const
{
    auto found = sampleIndex.find(space);
    return found == sampleIndex.end() ? 0 : found->second.FindSampleKey(expressorId);
}

std::string MicroarrayExpression::GetWebUrl() const
{
    AtlasSpace* space = GetSpace(0);
    if (!space)
        return {};
    try {
        // The display template of the first space's atlas takes the probe id.
        boost::format page(space->GetAtlas()->GetImageSeriesDisplayUrl(""), std::locale::classic());
        return (page % probeId).str();
    } catch (const std::exception&) {
        // A template that does not match its argument gives an empty address.
        return {};
    }
}

std::string MicroarrayExpression::GetProbeUrl(const BrainExpressionModel& model) const
{
    const Expressor* expressor = model.GetProbeExpressor();
    AtlasSpace* space = model.GetProbeSpace();
    if (!expressor || !space)
        return {};
    // A sample that is not found gives key 0.
    int key = GetSampleKey(expressor->id, space);
    // The viewer knows no single colour and no atlas colours.
    int mode = model.GetGeneColorMode();
    if (mode == 1 || mode == 2)
        mode = 3;
    std::string modeName = model.GetAtlas()->GetGeneColorModes()->GetModeName(mode);
    const float* window = model.GetExpressionWindow();
    // The classic locale writes the window bounds with a decimal point and no grouping, for
    // example "1.5,8".
    std::string range = (boost::format("%1%,%2%", std::locale::classic()) % window[0] % window[1]).str();
    boost::format viewer(space->GetAtlas()->GetImageViewerUrl(""), std::locale::classic());
    // The viewer template takes the probe id, space id, sample key, mode name and range, in that
    // order.
    return (viewer % probeId % space->GetId() % key % modeName % range).str();
}

void MicroarrayExpression::WriteExpressorInfo(std::ostream& out, const Expressor* expressor, AtlasSpace* space) const
{
    if (!expressor || !space)
        return;
    // A sample without a structure is labelled with a default-constructed structure.
    const BrainStructure* structure = expressor->structure ? expressor->structure : &kNoStructure;
    Matrix4 mni;
    // The space's 16-float transform is copied into a Matrix4.
    std::copy(space->GetMniTransform(), space->GetMniTransform() + 16, mni.m);
    // w is 1, so the transform's translation applies.
    const float position[4] = {expressor->x, expressor->y, expressor->z, 1.0f};
    float mniPosition[4];
    TransformVector4(mni, position, mniPosition);
    // For example, an intensity of 5 with a mean of 3 and a deviation of 1 gives a z-score of 2; a
    // deviation of 0 gives 0.
    float zScore = intensityDeviation != 0.0f ? (expressor->intensity - meanIntensity) / intensityDeviation : 0.0f;

    out << "Gene: " << symbol << std::endl;
    out << "Annotation: " << structure->name << " (" << structure->acronym << ") " << std::endl;
    out << "Log2 Level: " << expressor->intensity << std::endl;
    out << "Z-score: " << zScore << std::endl;
    // These stream settings stay on `out` after the call returns.
    out << std::fixed << std::setprecision(0) << std::setw(0);
    out << "MNI Coord.: " << mniPosition[0] << ", " << mniPosition[1] << ", " << mniPosition[2];
}

void MicroarrayExpression::GetExpressorPosition(const Expressor* expressor, AtlasSpace* space, float out[3]) const
{
    // The base position is overridden by the structure centre when it lies inside the volume, and
    // then by the sample's point on the inflated surface when one exists.
    GeneExpression::GetExpressorPosition(expressor, space, out);
    if (!expressor || !space)
        return;
    if (expressor->structure) {
        StructureMeshSet* meshes = space->GetMeshSet();
        const float* centre = meshes ? meshes->GetStructureCenter(expressor->structure) : nullptr;
        if (IsInsideVolume(centre))
            std::copy(centre, centre + 3, out);
    }
    int key = GetSampleKey(expressor->id, space);
    // Key 0 means no sample, so no surface lookup is made.
    std::shared_ptr<PointSet> surface = key != 0 ? space->GetInflatedSurfacePoints() : nullptr;
    if (!surface)
        return;
    const auto& surfacePoints = surface->GetPointIndex();
    auto found = surfacePoints.find(key);
    if (found != surfacePoints.end()) {
        out[0] = found->second.x;
        out[1] = found->second.y;
        out[2] = found->second.z;
    }
}
