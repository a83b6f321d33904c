// The structure lists of an atlas window over an ontology of 5,000
// structures: refilling the alphabetical list as the find field does, and
// filling the fully expanded hierarchy, each up to its repaint, against a
// plain wxDataViewListCtrl filled with the same 5,000 names.

#include "BenchSupport.h"

#include "app/StructureListModel.h"
#include "app/StructureListRules.h"
#include "app/StructureTreeCtrl.h"
#include "app/StructureTreeListener.h"
#include "atlas/BrainOntology.h"

#include <wx/app.h>
#include <wx/dataview.h>
#include <wx/evtloop.h>
#include <wx/frame.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 375;
constexpr int kHeight = 800;

class TickedRows : public StructureTreeListener
{
public:
    StructureRowChecks GetRowChecks(const BrainStructure&) const override { return {true, true, false}; }
    void StructureIconClicked(StructureTreeCtrl&, const BrainStructure*, StructureIconColumn, bool) override {}
};

void PumpFor(wxEventLoopBase& loop, std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->ProcessPendingEvents();
        loop.DispatchTimeout(5);
    }
}

// Each list fills and repaints in a frame of its own, so only it is drawn.
template <class List>
List* ShownIn(List* list, wxFrame* frame)
{
    list->SetSize(frame->GetClientSize());
    return list;
}

wxFrame* MakeFrame()
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Structure lists");
    frame->SetClientSize(kWidth, kHeight);
    frame->Show();
    return frame;
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "structurelist_bench needs an X display (run it under xvfb-run).\n");
        return 1;
    }
    setenv("GDK_BACKEND", "x11", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    char folderTemplate[] = "/tmp/corvane-bench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(folderTemplate);
    const std::filesystem::path csv = folder / "ontology.csv";
    if (bench::ProgramOutput(std::string(CORVANE_BENCH_PYTHON) + " " + CORVANE_SOURCE_DIR +
                             "/bench/structure_ontology.py '" + csv.string() + "' && echo ok") != "ok\n") {
        std::fprintf(stderr, "the ontology could not be written.\n");
        return 1;
    }
    BrainOntology ontology(csv.string().c_str(), true, true, true);
    std::printf("Ontology of %d structures\n", ontology.GetStructureCount());

    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wx could not start.\n");
        return 1;
    }
    wxGUIEventLoop loop;
    wxEventLoopBase::SetActive(&loop);
    TickedRows rows;
    const StructureIconColumns columns{282, 14, 13};

    wxFrame* listFrame = MakeFrame();
    auto* list = ShownIn(new StructureTreeCtrl(listFrame, 2, false, &rows, columns), listFrame);
    wxFrame* hierarchyFrame = MakeFrame();
    auto* hierarchy = ShownIn(new StructureTreeCtrl(hierarchyFrame, 1, true, &rows, columns), hierarchyFrame);
    wxFrame* plainFrame = MakeFrame();
    auto* plain = ShownIn(new wxDataViewListCtrl(plainFrame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                 wxDV_NO_HEADER),
                          plainFrame);
    plain->AppendTextColumn("Name");
    std::vector<wxString> names;
    for (const BrainStructure* structure : FilterStructuresByName(ontology, ""))
        names.push_back(wxString::FromUTF8(StructureRowText(structure->name, structure->acronym)));
    PumpFor(loop, std::chrono::milliseconds(500));

    benchmark::RegisterBenchmark("refill_alphabetical_list", [&](benchmark::State& state) {
        for (auto _ : state) {
            list->ShowStructures(FilterStructuresByName(ontology, ""), 0);
            list->Update();
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime();

    benchmark::RegisterBenchmark("refill_list_filtered_by_area_1", [&](benchmark::State& state) {
        for (auto _ : state) {
            list->ShowStructures(FilterStructuresByName(ontology, "area 1"), 0);
            list->Update();
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime();

    const std::vector<const BrainStructure*> roots = {ontology.GetStructureByIndex(1), ontology.GetStructureByIndex(0)};
    // Every parent opens, down to the last area.
    hierarchy->ShowStructures(roots, INT_MAX);
    const BrainStructure* lastArea = ontology.FindStructureByAcronym("R9A99");
    std::printf("Last area expanded: %s\n",
                hierarchy->IsExpanded(StructureListModel::ItemOf(lastArea)) ? "yes" : "no");
    benchmark::RegisterBenchmark("fill_expanded_hierarchy", [&](benchmark::State& state) {
        for (auto _ : state) {
            hierarchy->ShowStructures(roots, INT_MAX);
            hierarchy->Update();
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime();

    benchmark::RegisterBenchmark("plain_list_5000_strings", [&](benchmark::State& state) {
        for (auto _ : state) {
            plain->Freeze();
            plain->DeleteAllItems();
            wxVector<wxVariant> row(1);
            for (const wxString& name : names) {
                row[0] = name;
                plain->AppendItem(row);
            }
            plain->Thaw();
            plain->Update();
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime();

    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    bench::PrintRatiosTo(recorder, "plain_list_5000_strings", "a plain list of the 5,000 names",
                         {{"Alphabetical list, all 5,000 rows", "refill_alphabetical_list"},
                          {"Alphabetical list filtered by \"area 1\"", "refill_list_filtered_by_area_1"},
                          {"Hierarchy, every row expanded", "fill_expanded_hierarchy"}});

    for (wxFrame* frame : {listFrame, hierarchyFrame, plainFrame})
        frame->Destroy();
    wxTheApp->ProcessIdle();
    wxEventLoopBase::SetActive(nullptr);
    wxEntryCleanup();
    std::filesystem::remove_all(folder);
    return 0;
}
