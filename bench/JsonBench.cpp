// The JSON layer with a handler that does nothing but the base's key
// bookkeeping, over a 20 MB answer of the kind the microarray search returns,
// fed in 4096-byte chunks as network chunks arrive; against json_verify
// (yajl's own checker, with comments allowed and strings unvalidated as in
// the layer) on the same document, less its start-up, in turns within one
// run.
#include "InTurns.h"

#include "core/JSONElementHandler.h"
#include "core/JSONParser.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunkSize = 4096;
constexpr std::size_t kDocumentSize = 20 * 1024 * 1024;

// Probes with their expression levels, then samples with donor, structure
// and MRI coordinates.
std::string Document()
{
    std::string text = "{\"success\": true, \"id\": 0, \"msg\": {\"probes\": [";
    for (int probe = 0; text.size() < kDocumentSize / 2; ++probe) {
        std::string number = std::to_string(probe);
        text += std::string(probe ? "," : "") + "\n{\"id\": " + std::to_string(1023000 + probe) +
                ", \"name\": \"A_23_P" + number + "\", \"gene-id\": " + number +
                ", \"gene-symbol\": \"Gabra" + number + "\", \"gene-name\": \"gamma-aminobutyric acid receptor\"" +
                ", \"entrez-id\": " + std::to_string(14394 + probe) + ", \"expression_level\": [";
        for (int level = 0; level < 24; ++level)
            text += std::string(level ? ", " : "") + std::to_string((probe * 31 + level * 7) % 1000 / 100.0 - 2.5);
        text += "]}";
    }
    text += "], \"samples\": [";
    for (int sample = 0; text.size() < kDocumentSize; ++sample) {
        std::string number = std::to_string(sample);
        text += std::string(sample ? "," : "") + "\n{\"donor\": {\"id\": " + std::to_string(9861 + sample % 6) +
                ", \"name\": \"H0351.2001\"}, \"sample\": {\"well\": " + number + ", \"mri\": [" +
                std::to_string(sample % 181) + ", " + std::to_string(sample % 217) + ", " +
                std::to_string(sample % 181) + "]}, \"structure\": {\"id\": " + std::to_string(4000 + sample % 900) +
                ", \"abbreviation\": \"PCLa-i\", \"name\": \"paracentral lobule, anterior, inferior\"}}";
    }
    return text + "]}}\n";
}

void ParseInChunks(const std::string& document)
{
    JSONElementHandler handler;
    JSONParser parser(&handler);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(document.data());
    for (std::size_t at = 0; at < document.size(); at += kChunkSize)
        parser.Parse(bytes + at, static_cast<int>(std::min(kChunkSize, document.size() - at)), false);
    parser.Parse(nullptr, 0, true);
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string document = Document();
    const fs::path file = fs::temp_directory_path() / "corvane-json-bench.json";
    std::ofstream(file, std::ios::binary).write(document.data(), static_cast<std::streamsize>(document.size()));

    std::vector<bench::Contestant> contestants = {
        bench::JsonVerify(file.string()),
        {"JSONParser", bench::Warmed([&] {
             ParseInChunks(document);
             return true;
         })},
    };
    bench::RegisterInTurns("JSONParser_and_json_verify_in_turns", contestants, 31, 1);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove(file);
    fs::remove(file.string() + ".empty");
    bench::PrintMedianRatios(contestants, 0, "json_verify, less its start-up");
    return 0;
}
