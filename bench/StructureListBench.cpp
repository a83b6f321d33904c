// The structure lists of an atlas window over ontologies of 1,250, 5,000
// and 20,000 structures: refilling the alphabetical list as the find field
// does, and filling the fully expanded hierarchy, each up to its repaint,
// against a plain wxDataViewListCtrl filled with the same names and against
// the names alone in a virtual list model, the floor. The times
// at the three sizes give each fill's growth exponent (1 is linear).

#include "BenchSupport.h"

#include "app/structures/StructureListRules.h"
#include "app/structures/StructureTreeCtrl.h"
#include "app/structures/StructureTreeListener.h"
#include "atlas/BrainOntology.h"

#include <wx/app.h>
#include <wx/dataview.h>
#include <wx/evtloop.h>
#include <wx/frame.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The client size of every frame, and so of each list placed in it.
constexpr int kWidth = 375;
constexpr int kHeight = 800;
// Each size is four times the one before it, and PrintGrowth compares neighbouring sizes.
constexpr int kSizes[] = {1250, 5000, 20000};

// Every row gets the same checks and icon clicks do nothing, so row content never depends on state
// that changes between fills.
class TickedRows : public StructureTreeListener
{
public:
    StructureRowChecks GetRowChecks(const BrainStructure&) const override { return {true, true, false}; }
    void StructureIconClicked(StructureTreeCtrl&, const BrainStructure*, StructureIconColumn, bool) override {}
};

// Pending events are handled and the loop dispatches with a 5 ms timeout until the deadline
// passes. This lets frames map and paint before anything is timed.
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
    // The list is sized to the frame's 375 x 800 client area.
    list->SetSize(frame->GetClientSize());
    return list;
}

wxFrame* MakeFrame()
{
    // Each frame is top-level and shown at once. main destroys every one of them before wx cleans
    // up.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Structure lists");
    frame->SetClientSize(kWidth, kHeight);
    frame->Show();
    return frame;
}

// The names alone in a virtual list model: the least any list control of
// the toolkit can take to show them.
class NamesModel : public wxDataViewVirtualListModel
{
public:
    // Only a reference is kept. The names live in ListsOfSize in main's `sizes` vector, which is
    // filled completely before any model is made and is never reallocated afterwards.
    explicit NamesModel(const std::vector<wxString>& names) : names(names) {}

    // Reset with the row count marks every row as changed. The control then asks GetValueByRow for
    // values on demand, only for the rows it paints.
    void Refill() { Reset(static_cast<unsigned>(names.size())); }
    void GetValueByRow(wxVariant& value, unsigned row, unsigned) const override { value = names[row]; }
    // The model is read-only, so every edit is refused.
    bool SetValueByRow(const wxVariant&, unsigned, unsigned) override { return false; }

private:
    const std::vector<wxString>& names;
};

// One ontology size: its lists, each in a frame of its own.
struct ListsOfSize
{
    int size = 0;
    std::unique_ptr<BrainOntology> ontology;
    // The four controls are children of their frames and are destroyed with them, so they are not
    // deleted here.
    StructureTreeCtrl* list = nullptr;
    StructureTreeCtrl* hierarchy = nullptr;
    wxDataViewListCtrl* plain = nullptr;
    wxDataViewCtrl* virtualNames = nullptr;
    NamesModel* namesModel = nullptr;
    // One list of row texts feeds both the plain list and the virtual model.
    std::vector<wxString> names;
};

// The shell prints "ok" only if the Python script exits with success, because of `&&`. Any other
// output returns nullptr. The CSV path is wrapped in single quotes for the shell.
std::unique_ptr<BrainOntology> WriteAndReadOntology(const std::filesystem::path& folder, int size)
{
    const std::filesystem::path csv = folder / ("ontology-" + std::to_string(size) + ".csv");
    if (bench::ProgramOutput(std::string(CORVANE_BENCH_PYTHON) + " " + CORVANE_SOURCE_DIR +
                             "/bench/structure_ontology.py '" + csv.string() + "' " + std::to_string(size) +
                             " && echo ok") != "ok\n")
        return nullptr;
    return std::make_unique<BrainOntology>(csv.string().c_str(), true, true, true);
}

void MakeLists(ListsOfSize& lists, StructureTreeListener& rows, std::vector<wxFrame*>& frames)
{
    const StructureIconColumns columns{282, 14, 13};
    frames.push_back(MakeFrame());
    lists.list = ShownIn(new StructureTreeCtrl(frames.back(), 2, false, &rows, columns), frames.back());
    frames.push_back(MakeFrame());
    lists.hierarchy = ShownIn(new StructureTreeCtrl(frames.back(), 1, true, &rows, columns), frames.back());
    frames.push_back(MakeFrame());
    lists.plain = ShownIn(new wxDataViewListCtrl(frames.back(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                 wxDV_NO_HEADER),
                          frames.back());
    lists.plain->AppendTextColumn("Name");
    // The names come from the same empty-filter call that the alphabetical refill uses, so the
    // plain and virtual lists show the same rows in the same order.
    for (const BrainStructure* structure : FilterStructuresByName(*lists.ontology, ""))
        lists.names.push_back(wxString::FromUTF8(StructureRowText(structure->name, structure->acronym)));
    frames.push_back(MakeFrame());
    lists.virtualNames = ShownIn(new wxDataViewCtrl(frames.back(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                    wxDV_NO_HEADER),
                                 frames.back());
    // AssociateModel takes its own reference to the model, so DecRef leaves the control as its
    // only owner. namesModel stays valid for as long as the control lives.
    lists.namesModel = new NamesModel(lists.names);
    lists.virtualNames->AssociateModel(lists.namesModel);
    lists.namesModel->DecRef();
    lists.virtualNames->AppendTextColumn("Name", 0);
}

void RegisterBenchmarks(ListsOfSize& lists)
{
    // PrintGrowth and PrintRatiosTo later rebuild these exact names from kSizes, so the suffix
    // format must match.
    const std::string size = "/" + std::to_string(lists.size);
    BrainOntology& ontology = *lists.ontology;
    StructureTreeCtrl* list = lists.list;
    // The ontology is captured by reference. It is owned by `sizes` in main and lives through
    // RunSpecifiedBenchmarks. Update repaints now, so each timing includes painting the refilled
    // rows.
    benchmark::RegisterBenchmark(("refill_alphabetical_list" + size).c_str(), [&ontology, list](benchmark::State& state) {
        for (auto _ : state) {
            list->ShowStructures(FilterStructuresByName(ontology, ""), 0);
            list->Update();
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime();

    // This refill shows only the structures matching "area 1", a much shorter list than the full
    // one.
    benchmark::RegisterBenchmark(("refill_list_filtered_by_area_1" + size).c_str(),
                                 [&ontology, list](benchmark::State& state) {
                                     for (auto _ : state) {
                                         list->ShowStructures(FilterStructuresByName(ontology, "area 1"), 0);
                                         list->Update();
                                     }
                                 })->Unit(benchmark::kMillisecond)->UseRealTime();

    // The two top structures, by index 1 then index 0, are passed in that order to every fill of
    // the hierarchy.
    const std::vector<const BrainStructure*> roots = {ontology.GetStructureByIndex(1), ontology.GetStructureByIndex(0)};
    StructureTreeCtrl* hierarchy = lists.hierarchy;
    // Every parent opens, down to the last area.
    hierarchy->ShowStructures(roots, INT_MAX);
    // This prints whether the structure with acronym R9A99 ended up expanded, as a check that the
    // untimed fill just above opened every level.
    std::printf("%d structures, last area expanded: %s\n", lists.size,
                hierarchy->IsExpanded(hierarchy->ItemOf(ontology.FindStructureByAcronym("R9A99"))) ? "yes" : "no");
    // The roots are captured by value, so the vector outlives this function.
    benchmark::RegisterBenchmark(("fill_expanded_hierarchy" + size).c_str(), [roots, hierarchy](benchmark::State& state) {
        for (auto _ : state) {
            hierarchy->ShowStructures(roots, INT_MAX);
            hierarchy->Update();
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime();

    wxDataViewListCtrl* plain = lists.plain;
    const std::vector<wxString>* names = &lists.names;
    benchmark::RegisterBenchmark(("plain_list" + size).c_str(), [plain, names](benchmark::State& state) {
        for (auto _ : state) {
            // Freeze and Thaw hold back repaints while rows are added. The single Update then
            // paints once, so the floor is not charged a repaint per row.
            plain->Freeze();
            plain->DeleteAllItems();
            // One one-column row is reused for every append.
            wxVector<wxVariant> row(1);
            for (const wxString& name : *names) {
                row[0] = name;
                plain->AppendItem(row);
            }
            plain->Thaw();
            plain->Update();
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime();

    wxDataViewCtrl* virtualNames = lists.virtualNames;
    NamesModel* namesModel = lists.namesModel;
    // Only the row count changes here. Values are pulled for the visible rows alone, which is why
    // this is the floor.
    benchmark::RegisterBenchmark(("virtual_list" + size).c_str(), [virtualNames, namesModel](benchmark::State& state) {
        for (auto _ : state) {
            virtualNames->Freeze();
            namesModel->Refill();
            virtualNames->Thaw();
            virtualNames->Update();
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime();
}

// How a fill's time grows from one size to the next: t ~ n^exponent.
void PrintGrowth(const bench::TimeRecorder& recorder, const std::string& benchmarkName, const std::string& label)
{
    // The exponent is log(after / before) / log(size ratio). From 5000 to 20000, the size ratio is
    // 4. A time going from 10 ms to 40 ms gives 1, and from 10 ms to 160 ms gives 2. A
    // non-positive time at either size prints n/a.
    for (std::size_t i = 1; i < std::size(kSizes); ++i) {
        const double before = recorder.Seconds(benchmarkName + "/" + std::to_string(kSizes[i - 1]));
        const double after = recorder.Seconds(benchmarkName + "/" + std::to_string(kSizes[i]));
        const std::string line = label + ", " + std::to_string(kSizes[i - 1]) + " to " + std::to_string(kSizes[i]);
        if (before > 0.0 && after > 0.0)
            std::printf("%-60s %8.2f\n", line.c_str(),
                        std::log(after / before) / std::log(double(kSizes[i]) / kSizes[i - 1]));
        else
            std::printf("%-60s %8s\n", line.c_str(), "n/a");
    }
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The wx GTK controls need an X display to create and paint their windows.
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "structurelist_bench needs an X display (run it under xvfb-run).\n");
        return 1;
    }
    // Both variables are set before wxEntryStart so GTK sees them. GDK_BACKEND=x11 keeps GTK on X,
    // and NO_AT_BRIDGE=1 turns off the accessibility bridge.
    setenv("GDK_BACKEND", "x11", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    // mkdtemp replaces the X's in place and creates the folder. The folder is removed at the end.
    char folderTemplate[] = "/tmp/corvane-bench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(folderTemplate);
    std::vector<ListsOfSize> sizes;
    // Every ontology is written and read before wx starts. `sizes` is complete before MakeLists,
    // so the references into its names and ontologies stay put.
    for (int size : kSizes) {
        ListsOfSize lists;
        lists.size = size;
        lists.ontology = WriteAndReadOntology(folder, size);
        if (!lists.ontology) {
            std::fprintf(stderr, "the ontology of %d structures could not be written.\n", size);
            return 1;
        }
        std::printf("Ontology of %d structures\n", lists.ontology->GetStructureCount());
        sizes.push_back(std::move(lists));
    }

    // The instance is set before wxEntryStart so wx runs with this plain wxApp.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wx could not start.\n");
        return 1;
    }
    // This loop is made active so that PumpFor and the controls' painting have an event loop to
    // run on.
    wxGUIEventLoop loop;
    wxEventLoopBase::SetActive(&loop);
    TickedRows rows;
    std::vector<wxFrame*> frames;
    for (ListsOfSize& lists : sizes)
        MakeLists(lists, rows, frames);
    // The 500 ms pump lets every frame appear and paint once before any benchmark is registered or
    // timed.
    PumpFor(loop, std::chrono::milliseconds(500));
    for (ListsOfSize& lists : sizes)
        RegisterBenchmarks(lists);

    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    for (int size : kSizes) {
        const std::string suffix = "/" + std::to_string(size);
        // The filtered list is compared only with the plain list, while the virtual model is
        // compared with the two full fills.
        bench::PrintRatiosTo(recorder, "plain_list" + suffix,
                             "a plain list of the " + std::to_string(size) + " names",
                             {{"Alphabetical list, every row", "refill_alphabetical_list" + suffix},
                              {"Alphabetical list filtered by \"area 1\"", "refill_list_filtered_by_area_1" + suffix},
                              {"Hierarchy, every row expanded", "fill_expanded_hierarchy" + suffix}});
        bench::PrintRatiosTo(recorder, "virtual_list" + suffix,
                             "a virtual list model of the " + std::to_string(size) + " names",
                             {{"Alphabetical list, every row", "refill_alphabetical_list" + suffix},
                              {"Hierarchy, every row expanded", "fill_expanded_hierarchy" + suffix}});
    }
    std::printf("\nGrowth exponents (time ~ structures^exponent; 1 is linear):\n");
    PrintGrowth(recorder, "refill_alphabetical_list", "Alphabetical list");
    PrintGrowth(recorder, "fill_expanded_hierarchy", "Expanded hierarchy");
    PrintGrowth(recorder, "plain_list", "Plain list");
    PrintGrowth(recorder, "virtual_list", "Virtual list model");

    // Destroy only queues top-level frames for deletion. ProcessIdle deletes them before
    // wxEntryCleanup shuts wx down.
    for (wxFrame* frame : frames)
        frame->Destroy();
    wxTheApp->ProcessIdle();
    wxEventLoopBase::SetActive(nullptr);
    wxEntryCleanup();
    std::filesystem::remove_all(folder);
    return 0;
}
