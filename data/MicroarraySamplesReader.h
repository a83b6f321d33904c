#pragma once

#include "atlas/SamplePoint.h"
#include "core/JSONElementHandler.h"
#include "core/JSONParser.h"
#include "data/MicroarrayProbe.h"
#include "data/MicroarraySpaceSamples.h"

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

inline constexpr const char* kMicroarrayFormatError = "The retrieved microarray data were in an unexpected format.";

// Reads the data service's microarray answer as it arrives: the samples
// first, each stored in the space of its donor, then the probes with one
// level per stored sample. Keeps only what the data sets are built from.
class MicroarraySamplesReader : public JSONElementHandler
{
public:
    // Every listed space starts with an empty sample list.
    explicit MicroarraySamplesReader(const std::vector<int>& spaceIds);

    // Parses the next chunk; a final call ends the document and checks that
    // every kept probe found its levels. False once the answer has failed,
    // after which further chunks are ignored.
    bool Feed(const unsigned char* data, int length, bool final);
    // Ends the document of a transfer that failed, ignoring what is wrong
    // with it.
    void Close();
    // The sentence for the user once the answer failed; empty until then.
    const std::string& GetFailure() const { return failure; }

    // The samples of a space, null for a space that has none.
    MicroarraySpaceSamples* FindSpaceSamples(int spaceId);
    const std::list<MicroarrayProbe>& GetProbes() const { return probes; }
    const std::vector<int>& GetDonorIds() const { return donorIds; }

    bool StartMap() override;
    bool EndMap() override;
    bool StartArray() override;
    bool EndArray() override;
    bool Value(const char* text, int length) override;

private:
    bool Level(const char* text, int length);
    void ProbeField(const std::string& text);
    bool MriValue(const char* text);
    void SampleField(const std::string& text);
    void EndSample();
    void CheckLevelBlocks();
    void Fail(const std::string& text);

    JSONParser parser;
    std::vector<int> donorIds;
    // The samples of each entry of `donorIds`, found once for all levels.
    std::vector<MicroarraySpaceSamples*> donorSamples;
    std::unordered_map<int, MicroarraySpaceSamples> spaceSamples;
    std::list<MicroarrayProbe> probes;

    SamplePoint currentSample;
    MicroarrayProbe currentProbe;
    std::vector<int> mriValues;
    int currentDonor = 0;
    unsigned int levelCounter = 0;
    int levelBlockCount = 0;
    std::string failure;

    bool inSamples = false;
    bool inSample = false;
    bool inMri = false;
    bool inStructure = false;
    bool inDonor = false;
    bool inProbes = false;
    bool inLevels = false;
};
