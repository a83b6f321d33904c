// Reading a 1,000-entry gene-search answer as the transfer hands it over, in
// 4 KiB chunks, into a result list, compared with expat's own command-line
// checker, xmlwf, on the same file less its start-up, in turns within one
// run: xmlwf parses the file and does nothing with it, so the ratio is what
// turning records into list entries costs beyond parsing. A second ratio
// takes expat itself in this process, in the same turns, as the floor.
#include "atlas/Atlas.h"
#include "data/GeneExpression.h"
#include "data/GeneQuery.h"
#include "data/GeneQueryCompletionListener.h"
#include "data/PagedGeneList.h"

#include "InTurns.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 1000;
constexpr std::size_t kChunkBytes = 4096;

class PageEnd : public GeneQueryCompletionListener
{
public:
    void OnQueryReceiving(GeneQuery*) override {}
    void OnQueryComplete(GeneQuery*) override {}
    void OnQueryFailed(GeneQuery*, const std::string&) override {}
};

// The list's project names no URL set of the paged-search atlas, so the
// search asks the server nothing and the answer is fed by hand.
int ReadAnswer(Atlas* atlas, const std::string& answer)
{
    PagedGeneList list(10);
    list.SearchByText(atlas, "NONE", "", "");
    PageEnd end;
    GeneQuery query(&list, &end);
    query.StartTextSearch(atlas, "");
    const auto* bytes = reinterpret_cast<const unsigned char*>(answer.data());
    for (std::size_t offset = 0; offset < answer.size(); offset += kChunkBytes)
        query.DataReceived(bytes + offset, static_cast<int>(std::min(kChunkBytes, answer.size() - offset)));
    query.DownloadComplete(nullptr, 0);
    int filled = 0;
    for (int row = 0; row < list.GetGeneCount(); ++row)
        filled += list.GetGene(row) != nullptr;
    return filled;
}

// Expat in this process, through the same chunks, with handlers that do
// nothing: what xmlwf does without the start of a process, which on these
// machines outweighs the parse of a 250 KB answer.
bool PlainExpat(const std::string& answer)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetElementHandler(parser, [](void*, const char*, const char**) {}, [](void*, const char*) {});
    XML_SetCharacterDataHandler(parser, [](void*, const char*, int) {});
    bool parsed = true;
    for (std::size_t offset = 0; parsed && offset < answer.size(); offset += kChunkBytes)
        parsed = XML_Parse(parser, answer.data() + offset,
                           static_cast<int>(std::min(kChunkBytes, answer.size() - offset)), XML_FALSE)
                 != XML_STATUS_ERROR;
    parsed = parsed && XML_Parse(parser, nullptr, 0, XML_TRUE) != XML_STATUS_ERROR;
    XML_ParserFree(parser);
    return parsed;
}

bool Run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    fs::path folder = fs::temp_directory_path() / ("search_answer_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::string file = (folder / "answer.xml").string();
    std::string fixtures = std::string("'") + CORVANE_SOURCE_DIR + "/tests/fixtures/";
    if (!Run(std::string(CORVANE_BENCH_PYTHON) + " " + fixtures + "make_search_answer.py' '" + file + "' "
             + std::to_string(kEntries))
        || !Run(std::string(CORVANE_BENCH_PYTHON) + " " + fixtures + "make_model_atlases.py' '" + CORVANE_SOURCE_DIR
                + "/tools/make-demo-atlas' '" + folder.string() + "' 'Search Mouse'")) {
        std::fprintf(stderr, "could not write the answer or the atlas in %s\n", folder.c_str());
        return 1;
    }
    std::ifstream stream(file, std::ios::binary);
    std::string answer((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    Atlas atlas((folder / "Atlases" / "Search Mouse").string());
    std::vector<bench::Contestant> contestants = {
        bench::Xmlwf(file),
        {"expat", bench::Warmed([&] { return PlainExpat(answer); })},
        {"read a 1,000-entry search answer in 4 KiB chunks",
         bench::Warmed([&] { return ReadAnswer(&atlas, answer) == kEntries; })},
    };
    bench::RegisterInTurns("ParseSearchAnswer_xmlwf_and_expat_in_turns", contestants, 101, 2);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(folder);

    bench::PrintMedianRatios(contestants, 0, "xmlwf on the same 250 KB file, less its start-up");
    bench::PrintRatio("read a 1,000-entry search answer in 4 KiB chunks / expat in this process",
                      contestants[2].Median(), contestants[1].Median());
    return 0;
}
