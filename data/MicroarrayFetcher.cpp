/*
 * Downloads one microarray answer and passes each chunk to the samples reader as it arrives,
 * cancelling the transfer at the reader's first rejection. The last chunk ends the parse, and the
 * listener then hears of completion with no data, or of the failure. CreateExpression turns each
 * parsed probe into a MicroarrayExpression, taking that probe's slice of each space's levels. The
 * reader's point sets are shared with those data sets. When a well or structure was requested, it
 * then probes that sample in the donor's space. Failures reach the listener only as the last step,
 * because the listener may delete the fetcher.
 */
#include "data/MicroarrayFetcher.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "core/NetFile.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneFetchCompletionListener.h"
#include "data/MicroarrayExpression.h"

#include <boost/format.hpp>

#include <exception>
#include <stdexcept>

namespace {

// Returns the ids of every atlas space, in atlas order. A null atlas gives an empty list.
std::vector<int> SpaceIds(Atlas* atlas)
{
    std::vector<int> ids;
    for (int i = 0; atlas && i < atlas->GetSpaceCount(); ++i)
        ids.push_back(atlas->GetSpace(static_cast<unsigned>(i))->GetId());
    return ids;
}

// Null when the space has no atlas or the atlas has no ontology.
const BrainStructure* FindStructure(AtlasSpace* space, int structureId)
{
    BrainOntology* ontology = space->GetAtlas() ? space->GetAtlas()->GetOntology() : nullptr;
    return ontology ? ontology->FindStructureById(structureId) : nullptr;
}

// The donor id is matched against space ids, because each donor is one atlas space. Null when no
// space matches or the atlas is null.
AtlasSpace* FindSpaceById(Atlas* atlas, int id)
{
    for (int i = 0; atlas && i < atlas->GetSpaceCount(); ++i) {
        AtlasSpace* space = atlas->GetSpace(static_cast<unsigned>(i));
        if (space->GetId() == id)
            return space;
    }
    return nullptr;
}

// A data set of the model that was fetched before under the same probe id.
// Another kind of data set with that id is no probe and is left alone.
MicroarrayExpression* FindLoadedProbe(BrainExpressionModel* model, unsigned int probeId)
{
    for (int i = 0; i < model->GetGeneCount(); ++i) {
        GeneExpression* dataSet = model->GetGene(i);
        if (dataSet->GetId() == static_cast<int>(probeId)) {
            if (auto* probe = dynamic_cast<MicroarrayExpression*>(dataSet))
                return probe;
        }
    }
    return nullptr;
}

}

MicroarrayFetcher::MicroarrayFetcher(const std::string& url, Atlas* atlas, int donor, int wellKey,
                                     int structureId, GeneFetchCompletionListener* listener)
    : GeneFetcher(listener)
    , reader(SpaceIds(atlas))
    , selectedDonor(donor)
    , well(wellKey)
    , structure(structureId)
{
    if (!StartRequest(url, false))
        throw std::runtime_error("Could not download microarray data.");
}

void MicroarrayFetcher::DataReceived(const unsigned char* chunk, int length)
{
    // The base class sees the chunk first. The reader parses it only while the transfer is still
    // live, and the transfer is cancelled before the failure is reported.
    GeneFetcher::DataReceived(chunk, length);
    if (IsFetching() && !reader.Feed(chunk, length, false)) {
        // Nothing more of this answer is wanted.
        CancelRequest();
        ReportFailure(reader.GetFailure());
    }
}

void MicroarrayFetcher::DownloadComplete(const unsigned char* data, int length)
{
    ForgetRequest();
    // A null buffer is fed as zero bytes, so the final call still ends the document and runs the
    // level-block check.
    if (!reader.Feed(data, data ? length : 0, true))
        return ReportFailure(reader.GetFailure());
    GeneFetchCompletionListener* listener = GetListener();
    if (!listener)
        return;
    // An exception thrown while the listener handles completion becomes the format failure,
    // reported to the same listener.
    try {
        listener->OnFetchComplete(this, nullptr, 0);
    } catch (const std::exception&) {
        listener->OnFetchFailed(this, kMicroarrayFormatError);
    }
}

void MicroarrayFetcher::DownloadFailed(const std::string& message)
{
    ForgetRequest();
    // Closing the reader discards its own parse errors, so the transfer's message is the only one
    // the user gets.
    reader.Close();
    ReportFailure((boost::format("Could not retrieve microarray data: %1%") % message).str());
}

// The listener may delete this fetcher: the last thing done.
void MicroarrayFetcher::ReportFailure(const std::string& message)
{
    if (GeneFetchCompletionListener* listener = GetListener())
        listener->OnFetchFailed(this, message);
}

void MicroarrayFetcher::DownloadToFile()
{
    throw std::runtime_error("Download method not allowed for microarray data.");
}

void MicroarrayFetcher::CreateExpression(BrainExpressionModel* model)
{
    Atlas* atlas = model->GetAtlas();
    // The probed space is looked up only when a well or structure was requested. With both 0,
    // probeSpace stays null and no probe is set.
    AtlasSpace* probeSpace = (well != 0 || structure != 0) ? FindSpaceById(atlas, selectedDonor) : nullptr;
    MicroarrayExpression* target = nullptr;
    Expressor* targetExpressor = nullptr;
    for (const MicroarrayProbe& probe : reader.GetProbes()) {
        MicroarrayExpression* dataSet = FindLoadedProbe(model, probe.id);
        if (!dataSet) {
            // A probe not yet in the model gets a new data set, filled from every space that has
            // fetched samples.
            auto created = std::make_shared<MicroarrayExpression>(
                probe.geneName, probe.geneSymbol, probe.name, static_cast<int>(probe.id),
                static_cast<int>(probe.geneId), static_cast<int>(probe.entrezId));
            for (int i = 0; i < atlas->GetSpaceCount(); ++i) {
                AtlasSpace* space = atlas->GetSpace(static_cast<unsigned>(i));
                MicroarraySpaceSamples* samples = reader.FindSpaceSamples(space->GetId());
                if (!samples)
                    continue;
                std::size_t count = samples->points->GetPoints().size();
                // Each space holds one block of `count` levels per level array. For example, 5
                // samples and levelBlock 2 take values 10 to 14. A negative block, or one past the
                // end, throws out of CreateExpression.
                std::size_t start = static_cast<std::size_t>(probe.levelBlock) * count;
                if (probe.levelBlock < 0 || start + count > samples->values.size())
                    throw std::runtime_error(kMicroarrayFormatError);
                created->SetSampleValues(samples->values.data() + start, samples->points, space);
            }
            // A data set the model refuses is freed with `created`: it may
            // not take the probe.
            if (!model->AddGene(created, true))
                continue;
            // A data set already in the model is reused as it stands, without taking the new
            // levels.
            dataSet = created.get();
        }
        if (!probeSpace)
            continue;
        // Each probe that yields an expressor replaces the earlier target, so the last such probe
        // is the one probed.
        if (int id = FindProbedExpressor(probeSpace, dataSet)) {
            target = dataSet;
            targetExpressor = dataSet->FindExpressor(id, probeSpace);
        }
    }
    // The model is told of the probe once, after all probes are added.
    if (target && targetExpressor)
        model->SetProbe(target, probeSpace, targetExpressor, true);
}

// Tries the well key in the data set's own index first, then by structure through FindSample, and
// finally the requested structure. Returns 0 when none of them gives a sample.
int MicroarrayFetcher::FindProbedExpressor(AtlasSpace* space, MicroarrayExpression* dataSet)
{
    int id = 0;
    if (well != 0) {
        id = dataSet->FindExpressorId(well, space);
        if (id == 0)
            FindSample(well, space, dataSet, &id);
    }
    if (id == 0 && structure != 0)
        FindSampleInStructure(structure, space, dataSet, &id);
    return id;
}

// Scans the reader's fetched samples for the well key, because the data set's own points may lack
// it. For each match, it takes the first data set point whose structure's subtree covers the
// sampled structure, meaning the same structure or an ancestor. Points without an expressor are
// passed over, and 0 is written to `expressorId` for them.
bool MicroarrayFetcher::FindSample(int sampleKey, AtlasSpace* space, MicroarrayExpression* dataSet,
                                   int* expressorId)
{
    MicroarraySpaceSamples* fetched = reader.FindSpaceSamples(space->GetId());
    if (!fetched)
        return false;
    std::shared_ptr<PointSet> points = dataSet->GetSamplePoints(space);
    if (!points)
        return false;
    for (const SamplePoint& sample : fetched->points->GetPoints()) {
        if (sample.id != sampleKey)
            continue;
        const BrainStructure* sampled = FindStructure(space, sample.structureId);
        if (!sampled)
            continue;
        // The first sample in the sampled structure or one of its ancestors.
        for (const SamplePoint& point : points->GetPoints()) {
            const BrainStructure* holder = FindStructure(space, point.structureId);
            if (holder && sampled->selfMask.Intersects(holder->GetSubtreeMask())) {
                *expressorId = dataSet->FindExpressorId(point.id, space);
                if (*expressorId != 0)
                    return true;
            }
        }
    }
    return false;
}

bool MicroarrayFetcher::FindSampleInStructure(int structureId, AtlasSpace* space, MicroarrayExpression* dataSet,
                                              int* expressorId)
{
    const BrainStructure* region = FindStructure(space, structureId);
    std::shared_ptr<PointSet> points = dataSet->GetSamplePoints(space);
    if (!region || !points)
        return false;
    // A point qualifies when its own structure lies in the region's subtree, meaning the region
    // itself or a descendant.
    StructureMask subtree = region->GetSubtreeMask();
    for (const SamplePoint& point : points->GetPoints()) {
        const BrainStructure* held = FindStructure(space, point.structureId);
        if (held && held->selfMask.Intersects(subtree)) {
            *expressorId = dataSet->FindExpressorId(point.id, space);
            if (*expressorId != 0)
                return true;
        }
    }
    return false;
}
