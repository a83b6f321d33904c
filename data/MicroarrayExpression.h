#pragma once

#include "data/GeneExpression.h"
#include "data/SampleKeyIndex.h"

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class AtlasSpace;
class BrainExpressionModel;
class PointSet;

// The data set of one microarray probe: one log2 expression level per tissue
// sample, for the samples of several donor brains, each donor one atlas
// space. Per space it keeps the sample points, a value table (mean, standard
// deviation, then the level of each sample by value index, positive infinity
// where a level is missing), one expressor per usable sample and an index
// between sample key and expressor id. Built by the microarray fetcher:
// constructed with the probe's identity, then given the samples of each
// space of the atlas.
class MicroarrayExpression : public GeneExpression
{
public:
    // An empty probe name is stored as "n/a".
    MicroarrayExpression(const std::string& geneName, const std::string& geneSymbol, const std::string& probeName,
                         int probeId, int geneId, int entrezId);
    ~MicroarrayExpression() override;

    // A new space starts without samples.
    bool AddSpace(AtlasSpace* space) override;
    int GetId() const override { return probeId; }
    // The probe's page; empty without a space or a usable address.
    std::string GetWebUrl() const override;
    // The image viewer at the probed sample, in the model's colour mode and
    // expression window. Empty without a probed sample; an address template
    // that does not take the five values throws the format library's error.
    std::string GetProbeUrl(const BrainExpressionModel& model) const override;
    void WriteExpressorInfo(std::ostream& out, const Expressor* expressor, AtlasSpace* space) const override;
    // At the sample's point on the inflated surface when there is one, else
    // at the centre of its structure's mesh, else at its own position.
    void GetExpressorPosition(const Expressor* expressor, AtlasSpace* space, float out[3]) const override;

    // Registers the space with its samples: `values` holds one level per
    // point of `points`, in point order. Throws std::invalid_argument for a
    // null space.
    virtual void SetSampleValues(const float* values, std::shared_ptr<PointSet> points, AtlasSpace* space);
    // A null space means the first space; null when the space is not
    // registered.
    virtual std::shared_ptr<PointSet> GetSamplePoints(AtlasSpace* space) const;
    // Null when the space is not registered.
    virtual std::vector<float>* GetSampleValues(AtlasSpace* space);
    // Builds the space's expressors and index from the points and the
    // space's value table. A point without a position or without a value in
    // the table gets no expressor; the others take their position in the
    // point set, counted from 1, as id.
    virtual void SetSamplePoints(AtlasSpace* space, std::shared_ptr<PointSet> points);

    // 0 when the space or the key is not known.
    int FindExpressorId(int sampleKey, AtlasSpace* space) const;
    // 0 when the space or the id is not known.
    int GetSampleKey(int expressorId, AtlasSpace* space) const;

    int probeId = 0;
    std::string probeName;

private:
    std::map<AtlasSpace*, std::vector<float>> sampleValues;
    std::map<AtlasSpace*, SampleKeyIndex> sampleIndex;
    std::map<AtlasSpace*, std::shared_ptr<PointSet>> samplePoints;
};
