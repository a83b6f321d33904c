// Lays out a 2,000-gene relation graph of about 15,000 edges and compares the
// time and the stress of the layout with graphviz's sfdp on the same graph.

#include "InTurns.h"

#include "data/RelationGraph.h"
#include "data/RelationRandom.h"
#include "platform/MessageBoxes.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using GeneRelation::RelationGraph;

// Answers Yes when the import asks whether to read past 5000 rows.
class ReadOnMessageBoxes : public MessageBoxes
{
public:
    // Errors are dropped and every question is answered yes, so the import reads the whole file
    // without stopping.
    void ShowError(const std::string&) override {}
    bool AskYesNo(const std::string&) override { return true; }
};

// The script has two jobs here: "make" writes the graph files, and "stress" scores a layout.
const std::string kScript = std::string(CORVANE_SOURCE_DIR) + "/bench/relation_graph.py";

int EdgeCount(const RelationGraph& graph)
{
    // Each edge is counted once from each of its two ends, hence the halving. For example, one
    // edge between two nodes gives ends = 2 and returns 1.
    int ends = 0;
    for (auto it = graph.Begin(); it != graph.End(); ++it)
        ends += it->second->GetNeighbourCount();
    return ends / 2;
}

std::vector<float> Positions(const RelationGraph& graph)
{
    // Stores x then y for each node, in the order the graph iterates.
    std::vector<float> positions;
    for (auto it = graph.Begin(); it != graph.End(); ++it) {
        positions.push_back(it->second->GetPosition()[0]);
        positions.push_back(it->second->GetPosition()[1]);
    }
    return positions;
}

// Expects two floats per node, in the order Positions wrote them for a graph with the same nodes.
void Place(RelationGraph& graph, const std::vector<float>& positions)
{
    std::size_t i = 0;
    for (auto it = graph.Begin(); it != graph.End(); ++it, i += 2) {
        it->second->GetPosition()[0] = positions[i];
        it->second->GetPosition()[1] = positions[i + 1];
    }
}

void WriteLayout(const RelationGraph& graph, const std::filesystem::path& path)
{
    // Writes one line per node (id, x and y), which the script reads in its "ids" form.
    std::ofstream out(path);
    for (auto it = graph.Begin(); it != graph.End(); ++it)
        out << it->first << ' ' << it->second->GetPosition()[0] << ' ' << it->second->GetPosition()[1] << '\n';
}

double CpuSeconds(const rusage& usage)
{
    // Adds user and system time. For example, 1 s 500000 us of user time plus 0 s 600000 us of
    // system time gives 1 + 1.1 = 2.1 s.
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The processor time a program takes, which a machine shared with other
// work inflates far less than the wall-clock time; -1 when it fails.
double ProgramCpuSeconds(const std::vector<std::string>& command)
{
    rusage before{};
    rusage after{};
    // RUSAGE_CHILDREN counts only children that have ended and been waited for, so the difference
    // between the two readings is the one program run in between.
    getrusage(RUSAGE_CHILDREN, &before);
    if (bench::TimeProgram(command) < 0.0)
        return -1.0;
    getrusage(RUSAGE_CHILDREN, &after);
    return CpuSeconds(after) - CpuSeconds(before);
}

template <typename Call> double OwnCpuSeconds(Call call)
{
    rusage before{};
    rusage after{};
    // Counts every thread of this process while the call runs.
    getrusage(RUSAGE_SELF, &before);
    call();
    getrusage(RUSAGE_SELF, &after);
    return CpuSeconds(after) - CpuSeconds(before);
}

std::string Stress(const std::filesystem::path& folder, const std::filesystem::path& layout, const char* form)
{
    std::string stress = bench::ProgramOutput(std::string(CORVANE_BENCH_PYTHON) + " " + kScript + " stress " +
                                              folder.string() + " " + layout.string() + " " + form);
    // Keeps the first line of the script's output, or "n/a" when it printed nothing.
    return stress.empty() ? "n/a" : stress.substr(0, stress.find('\n'));
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "corvane-graph-layout-bench";
    // Clears what an earlier run left behind, so the script writes into an empty folder.
    std::filesystem::remove_all(folder);
    std::string counts = bench::ProgramOutput(std::string(CORVANE_BENCH_PYTHON) + " " + kScript + " make " +
                                              folder.string());
    int expectedNodes = 0;
    int expectedEdges = 0;
    // The script prints the node and edge counts it wrote, and the import is checked against them
    // below.
    if (std::sscanf(counts.c_str(), "%d %d", &expectedNodes, &expectedEdges) != 2) {
        std::fprintf(stderr, "the graph could not be written\n");
        return 1;
    }

    // Seeding the random source the graph draws on makes the import repeat the same way from run
    // to run.
    GeneRelation::SeedRelationRandom(12345);
    RelationGraph graph;
    SetMessageBoxes(std::make_shared<ReadOnMessageBoxes>());
    graph.ImportFile((folder / "relations.csv").c_str());
    // Stops if the import read a different graph from the one the script wrote.
    if (graph.GetNodeCount() != expectedNodes || EdgeCount(graph) != expectedEdges) {
        std::fprintf(stderr, "imported %d nodes and %d edges, not %d and %d\n", graph.GetNodeCount(),
                     EdgeCount(graph), expectedNodes, expectedEdges);
        return 1;
    }
    // Every timed layout starts from the same positions.
    GeneRelation::SeedRelationRandom(12345);
    RelationGraph fresh;
    for (auto it = graph.Begin(); it != graph.End(); ++it)
        fresh.GetOrAddNode(it->first, 0, "", "");
    const std::vector<float> start = Positions(fresh);

    // Wall times in turns, sfdp's less its start-up on an empty graph.
    const std::filesystem::path sfdpLayout = folder / "sfdp.txt";
    // An empty graph, whose sfdp time is subtracted as sfdp's start-up.
    std::ofstream(folder / "empty.dot") << "graph {}\n";
    std::vector<bench::Contestant> layouts = {
        {"sfdp -Tplain", bench::ProgramWork({"sfdp", "-Tplain", (folder / "relations.dot").string(), "-o",
                                             sfdpLayout.string()},
                                            {"sfdp", "-Tplain", (folder / "empty.dot").string(), "-o",
                                             (folder / "empty.txt").string()})},
        {"RelationGraph::Layout", [&] {
             // Positions are reset outside the clocked call, so the reset is not timed.
             Place(graph, start);
             return bench::Clocked([&] {
                 graph.Layout();
                 return true;
             })();
         }},
    };
    bench::RegisterInTurns("Layout_and_sfdp_in_turns", layouts, 7, 1);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Reports each layout against the first entry, sfdp.
    bench::PrintMedianRatios(layouts, 0, "sfdp -Tplain, less its start-up");
    // The least of three runs each.
    double ourCpu = 1e9;
    double sfdpCpu = 1e9;
    for (int run = 0; run < 3; ++run) {
        // Each run starts from the same positions as the timed layouts.
        Place(graph, start);
        ourCpu = std::min(ourCpu, OwnCpuSeconds([&] { graph.Layout(); }));
        sfdpCpu = std::min(sfdpCpu, ProgramCpuSeconds({"sfdp", "-Tplain", (folder / "relations.dot").string(),
                                                        "-o", sfdpLayout.string()}));
    }
    bench::PrintRatio("RelationGraph::Layout processor time / sfdp processor time", ourCpu, sfdpCpu);
    const std::filesystem::path ourLayout = folder / "ours.txt";
    // The layout written here is the one left by the last processor-time run.
    WriteLayout(graph, ourLayout);
    std::printf("\nStress over the largest component (lower is better):\n");
    std::printf("%-60s %8s\n", "RelationGraph::Layout", Stress(folder, ourLayout, "ids").c_str());
    std::printf("%-60s %8s\n", "sfdp -Tplain", Stress(folder, sfdpLayout, "plain").c_str());
    std::filesystem::remove_all(folder);
    return 0;
}
