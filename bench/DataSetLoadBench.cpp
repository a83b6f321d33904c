// Loading a deflated gene data set (the 147,840 voxels of its space's view
// grid) and a projection data set (1.2 million voxels per volume and 10,000
// stream lines) from memory, against extracting the same archive with
// `unzip -p`, less unzip's start-up on an archive of one empty file, the
// floor that the archive itself sets. Each load is also timed in parts:
// inflating its entries with ZipReader alone, the load without the
// per-structure tables (inflate and table filling), and the per-structure
// tables alone. All of them take turns within one run.
//
// The atlases (demo atlases of the small size) and the archives are made once
// and kept in a cache folder under /tmp.
#include "AtlasesInCache.h"
#include "InTurns.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "core/FileStream.h"
#include "core/MemoryStream.h"
#include "core/MemoryStreamRef.h"
#include "core/ZipReader.h"
#include "data/GeneExpression.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kCache = "/tmp/corvane-bench-cache/datasets";
const fs::path kAtlases = kCache / "Atlases";
const fs::path kFiles = kCache / "files";
const fs::path kEmptyArchive = kFiles / "empty-file.zip";

void Run(const std::vector<std::string>& command, const char* what)
{
    if (bench::TimeProgram(command) < 0.0)
        throw std::runtime_error(std::string("Could not write the benchmark's ") + what + ".");
}

void GenerateOnce()
{
    if (!fs::exists(kFiles / "projection.zip")) {
        std::printf("Writing the data-set benchmark's atlases and archives into %s once...\n", kCache.c_str());
        fs::remove_all(kCache);
        const std::string maker = CORVANE_SOURCE_DIR "/tools/make-demo-atlas";
        // The gene set lies on the view grid, here the tissue grid itself;
        // the projection set is resampled onto a grid of its own.
        Run({CORVANE_BENCH_PYTHON, maker, "--out", kAtlases.string(), "--name", "Gene Bench", "--project", "GENEB",
             "--id", "9101", "--view-factor", "1"},
            "gene atlas");
        Run({CORVANE_BENCH_PYTHON, maker, "--out", kAtlases.string(), "--name", "Projection Bench", "--project",
             "0378", "--id", "9102", "--space-name", "P56"},
            "projection atlas");
        Run({CORVANE_BENCH_PYTHON, CORVANE_SOURCE_DIR "/tests/fixtures/make_data_set_bench.py",
             (kAtlases / "Atlases" / "Gene Bench").string(), kFiles.string()},
            "archives");
    }
    if (!fs::exists(kEmptyArchive) && !bench::WriteEmptyZip(kEmptyArchive.string()))
        throw std::runtime_error("Could not write the benchmark's empty archive.");
}

MemoryStream WholeFile(const fs::path& path)
{
    FileStream file(path.c_str(), std::ios::in | std::ios::binary);
    MemoryStream memory(file.Size());
    file.Read(memory.Data(), memory.DataSize());
    return memory;
}

// A data set whose per-structure tables are built only on request, so that
// loading and building can be timed apart.
class PartedDataSet : public GeneExpression
{
public:
    void BuildTables()
    {
        building = true;
        unsigned dims[3];
        for (int axis = 0; axis < 3; ++axis)
            dims[axis] = static_cast<unsigned>(gridDimensions[axis]);
        if (IsProjection())
            BuildStructureValues(dims, gridSpacing.data());
        else
            BuildStructureValues(nullptr, nullptr);
    }

protected:
    void BuildStructureValues(const unsigned* dimensions, const float* spacing) override
    {
        if (building)
            GeneExpression::BuildStructureValues(dimensions, spacing);
    }

private:
    bool building = false;
};

struct Archive
{
    std::string name;
    MemoryStream bytes;
    Atlas* atlas;
};

// Into a buffer that the first, untimed turn grows and later ones reuse.
void Inflate(Archive& archive, std::vector<unsigned char>& out)
{
    MemoryStreamRef stream(archive.bytes.Data(), archive.bytes.DataSize());
    ZipReader reader(&stream);
    for (const ZipEntry& entry : reader.Entries()) {
        out.resize(entry.uncompressedSize);
        reader.ExtractEntry(entry, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}

bool Load(Archive& archive)
{
    MemoryStreamRef stream(archive.bytes.Data(), archive.bytes.DataSize());
    GeneExpression dataSet;
    dataSet.Load(stream, false, archive.atlas);
    return dataSet.GetExpressorGroups(nullptr) != nullptr;
}

bool LoadWithoutTables(Archive& archive)
{
    MemoryStreamRef stream(archive.bytes.Data(), archive.bytes.DataSize());
    PartedDataSet dataSet;
    dataSet.Load(stream, false, archive.atlas);
    return dataSet.GetExpressors(nullptr) != nullptr;
}

// The tables alone, after an untimed load.
std::optional<double> TimeTables(Archive& archive)
{
    MemoryStreamRef stream(archive.bytes.Data(), archive.bytes.DataSize());
    PartedDataSet dataSet;
    dataSet.Load(stream, false, archive.atlas);
    return bench::Clocked([&] {
        dataSet.BuildTables();
        return dataSet.GetExpressorGroups(nullptr) != nullptr;
    })();
}

std::vector<bench::Contestant> Contestants(Archive& archive, std::vector<unsigned char>& inflated)
{
    return {
        {"unzip -p", bench::ProgramWork({"unzip", "-p", (kFiles / archive.name).string()},
                                        {"unzip", "-p", kEmptyArchive.string()})},
        {"load", bench::Warmed([&archive] { return Load(archive); })},
        {"inflate with ZipReader", bench::Warmed([&archive, &inflated] {
             Inflate(archive, inflated);
             return true;
         })},
        {"load without tables", bench::Warmed([&archive] { return LoadWithoutTables(archive); })},
        {"structure tables", [&archive] { return TimeTables(archive); }},
    };
}

void PrintRatios(const std::vector<bench::Contestant>& contestants, const std::string& prefix)
{
    std::printf("\n%s:", prefix.c_str());
    bench::PrintMedianRatios(contestants, 0, "unzip -p on the same archive, less its start-up");
    double inflate = contestants[2].Median();
    double withoutTables = contestants[3].Median();
    bench::PrintRatio("table filling (load without tables - inflate) / unzip -p",
                      withoutTables > inflate ? withoutTables - inflate : 0.0, contestants[0].Median());
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    GenerateOnce();
    bench::AtlasesInCache atlases(kAtlases);
    Archive gene{"gene.zip", WholeFile(kFiles / "gene.zip"), AtlasSet::FindAtlasByProject("GENEB")};
    Archive projection{"projection.zip", WholeFile(kFiles / "projection.zip"), AtlasSet::FindAtlasByProject("0378")};
    if (!gene.atlas || !projection.atlas)
        throw std::runtime_error("The benchmark's atlases did not open.");
    // The first load of a projection set resamples the annotation onto its
    // grid, which the space then keeps: a cost of the first set only.
    for (Archive* archive : {&gene, &projection}) {
        MemoryStreamRef stream(archive->bytes.Data(), archive->bytes.DataSize());
        GeneExpression().Load(stream, false, archive->atlas);
    }
    std::vector<unsigned char> inflated;
    std::vector<bench::Contestant> geneContestants = Contestants(gene, inflated);
    std::vector<bench::Contestant> projectionContestants = Contestants(projection, inflated);
    bench::RegisterInTurns("Gene/in_turns", geneContestants, 31, 1);
    bench::RegisterInTurns("Projection/in_turns", projectionContestants, 15, 1);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    PrintRatios(geneContestants, "Gene");
    PrintRatios(projectionContestants, "Projection");
    return 0;
}
