#pragma once

#include "data/GeneFetcher.h"
#include "data/MicroarraySamplesReader.h"

#include <string>

class Atlas;
class AtlasSpace;
class BrainExpressionModel;
class MicroarrayExpression;

// Downloads the microarray samples and probe levels of one request, reading
// them as they arrive, and on request turns them into one data set per
// probe and probes the requested sample. The listener hears of the end with
// no data; it may delete the fetcher then, or when told of a failure.
class MicroarrayFetcher : public GeneFetcher
{
public:
    // Starts the download at once. `well` is the sample key to probe, and
    // `structure` the structure whose first sample is probed when the well
    // gives none; 0 for none. Throws std::runtime_error when no transfer
    // can be made.
    MicroarrayFetcher(const std::string& url, Atlas* atlas, int selectedDonor, int well, int structure,
                      GeneFetchCompletionListener* listener);

    void DownloadComplete(const unsigned char* data, int length) override;
    void DownloadFailed(const std::string& message) override;
    void DataReceived(const unsigned char* chunk, int length) override;

    // Always throws: the answer is never kept as a file.
    virtual void DownloadToFile();
    // Adds one data set per probe to the model, reusing a microarray data
    // set of the same id that the model holds, and probes the requested
    // sample in the last of them that has it.
    virtual void CreateExpression(BrainExpressionModel* model);
    // The first sample of the data set in the space whose structure holds
    // the structure of a fetched sample with that key.
    virtual bool FindSample(int sampleKey, AtlasSpace* space, MicroarrayExpression* dataSet, int* expressorId);
    // The first sample of the data set in the space inside that structure.
    virtual bool FindSampleInStructure(int structureId, AtlasSpace* space, MicroarrayExpression* dataSet,
                                       int* expressorId);

    const MicroarraySamplesReader& GetReader() const { return reader; }

private:
    void ReportFailure(const std::string& message);
    int FindProbedExpressor(AtlasSpace* space, MicroarrayExpression* dataSet);

    MicroarraySamplesReader reader;
    int selectedDonor;
    int well;
    int structure;
};
