// Reading a large bookmarks file, compared with expat's own command-line
// checker, xmlwf, on the same file: xmlwf parses the file and does nothing
// with it, so the ratio is what reading costs beyond parsing, plus the start
// of a process that xmlwf pays and we do not.
#include "atlas/BrainOntology.h"
#include "data/Bookmark.h"
#include "data/BookmarksReader.h"

#include "BenchSupport.h"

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

void ReadBookmarks(benchmark::State& state, const std::string& path, const BrainOntology* ontology)
{
    std::size_t read = 0;
    for (auto _ : state) {
        KeepingAdapter adapter;
        BookmarksReader reader(path.c_str(), &adapter, ontology);
        read = adapter.bookmarks.size();
    }
    if (read != kBookmarkCount)
        state.SkipWithError("the file did not hold the bookmarks written");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fs::file_size(path)));
}

void Xmlwf(benchmark::State& state, const std::string& path)
{
    bench::TimeProgramPerIteration(state, {"xmlwf", path});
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
    // Both contenders read the file from the page cache; the reader's first
    // run touches its code and heap before the timed ones.
    {
        KeepingAdapter warmUp;
        BookmarksReader reader(file.c_str(), &warmUp, &ontology);
    }

    benchmark::RegisterBenchmark("ReadBookmarks", ReadBookmarks, file, &ontology)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Xmlwf", Xmlwf, file)->UseManualTime()->Unit(benchmark::kMillisecond);
    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    fs::remove_all(folder);

    bench::PrintRatiosTo(recorder, "Xmlwf", "xmlwf on the same 5 MB file",
                         {{"read 10,000 bookmarks / xmlwf", "ReadBookmarks"}});
    return 0;
}
