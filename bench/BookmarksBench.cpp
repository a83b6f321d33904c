// Reading a large bookmarks file, compared with expat's own command-line
// checker, xmlwf, on the same file less its start-up, in turns within one
// run: xmlwf parses the file and does nothing with it, so the ratio is what
// reading costs beyond parsing.
#include "atlas/BrainOntology.h"
#include "data/Bookmark.h"
#include "data/BookmarksReader.h"

#include "InTurns.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kBookmarkCount = 10000;
constexpr int kFileBytes = 5000000;

// The structure ids the generator uses without an ontology of its own.
const int kStructureIds[] = {997, 8, 567, 688, 695, 315, 1089, 477, 549, 1097};

// Keeps a copy of every bookmark, as the window's tree does.
class KeepingAdapter : public BookmarksIOAdapter
{
public:
    Handle AddGroup(const char*, bool, Handle) override { return reinterpret_cast<Handle>(++groups); }
    Handle AddBookmark(const Bookmark& bookmark, Handle) override
    {
        bookmarks.push_back(std::make_unique<Bookmark>(bookmark));
        return nullptr;
    }

    std::size_t groups = 0;
    std::vector<std::unique_ptr<Bookmark>> bookmarks;
};

std::string WriteOntology(const fs::path& folder)
{
    fs::path path = folder / "ontology.csv";
    std::ofstream file(path, std::ios::binary);
    file << "id,name,abbreviation,parent,red,green,blue,database_id,order\n";
    int row = 1;
    for (int id : kStructureIds) {
        file << row << ",Structure " << id << ",S" << id << ',' << (id == 997 ? "" : "997") << ",1,2,3," << id << ','
             << row << '\n';
        ++row;
    }
    return path.string();
}

// The number of bookmarks read.
std::size_t ReadBookmarks(const std::string& path, const BrainOntology* ontology)
{
    KeepingAdapter adapter;
    BookmarksReader reader(path.c_str(), &adapter, ontology);
    return adapter.bookmarks.size();
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    fs::path folder = fs::temp_directory_path() / ("bookmarks_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::string file = (folder / "Bookmarks.xml").string();
    std::string generate = std::string(CORVANE_BENCH_PYTHON) + " '" + CORVANE_SOURCE_DIR
                           + "/tests/fixtures/make_bookmarks_file.py' '" + file + "' "
                           + std::to_string(kBookmarkCount) + " " + std::to_string(kFileBytes);
    if (std::system(generate.c_str()) != 0) {
        std::fprintf(stderr, "could not write %s\n", file.c_str());
        return 1;
    }
    BrainOntology ontology(WriteOntology(folder).c_str(), true, true, true);
    // Both contenders read the file from the page cache after the first,
    // untimed turn, which also touches the reader's code and heap.
    std::vector<bench::Contestant> contestants = {
        bench::Xmlwf(file),
        {"read 10,000 bookmarks",
         bench::Warmed([&] { return ReadBookmarks(file, &ontology) == static_cast<std::size_t>(kBookmarkCount); })},
    };
    bench::RegisterInTurns("ReadBookmarks_and_xmlwf_in_turns", contestants, 31, 1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(folder);

    bench::PrintMedianRatios(contestants, 0, "xmlwf on the same 5 MB file, less its start-up");
    return 0;
}
