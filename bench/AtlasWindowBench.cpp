// Opening an atlas window on the demo atlas up to its first frame (document,
// main frame, view with its lists, bars, OpenGL window, tab strip and scene
// renderer, the frame shown and the scene drawn once) against the floor: a
// bare frame with an OpenGL canvas that is shown and clears one frame, the
// two in turns within one run. Closing either window is not timed.
//
// Needs an X server with GLX: scripts/bench runs it under xvfb-run.

#include "InTurns.h"

#include "app/document/CCorvaneDoc.h"
#include "app/docview/DocumentTemplate.h"
#include "app/frame/CMainFrame.h"
#include "app/glwindow/CGLView.h"
#include "app/view/CCorvaneView.h"
#include "atlas/AtlasSet.h"
#include "core/UserPreferences.h"
#include "platform/MessageBoxes.h"
#include "platform/SettingsStore.h"
#include "scene/renderer/SceneFactories.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kDemoAtlasId = 9001;

// Goes on with a slow display, so the benchmark runs on whatever format the
// program would use.
class YesMessageBoxes : public MessageBoxes
{
public:
    void ShowError(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    bool AskYesNo(const std::string&) override { return true; }
};

// Until the window system has mapped the frame.
void PumpUntilShown(wxEventLoopBase& loop, wxWindow* window)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!window->IsShownOnScreen() && std::chrono::steady_clock::now() < end) {
        wxTheApp->ProcessPendingEvents();
        loop.DispatchTimeout(1);
    }
}

void CloseAndSettle(wxEventLoopBase& loop, wxWindow* frame)
{
    frame->Close(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    while (loop.Pending())
        loop.Dispatch();
}

bool MakeDemoAtlas(const std::filesystem::path& folder)
{
    const std::string command = std::string(CORVANE_BENCH_PYTHON) + " " + CORVANE_SOURCE_DIR +
                                "/tools/make-demo-atlas --out '" + (folder / "Atlases").string() + "' >/dev/null";
    return std::system(command.c_str()) == 0;
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "atlaswindow_bench needs an X display (run it under xvfb-run).\n");
        return 1;
    }
    setenv("GDK_BACKEND", "x11", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    // Settings and atlases of its own, so the user's are neither read nor
    // changed; the atlas set finds "Atlases" in the working folder.
    char folderTemplate[] = "/tmp/corvane-bench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(folderTemplate);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    if (!MakeDemoAtlas(folder) || chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "The demo atlas could not be made.\n");
        return 1;
    }
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wx could not start.\n");
        return 1;
    }
    SettingsStore::SetRegistryKey("Orvex", "Corvane 2");
    SetMessageBoxes(std::make_shared<YesMessageBoxes>());
    InstallSceneFactories();
    wxGUIEventLoop loop;
    wxEventLoopBase::SetActive(&loop);

    DocumentTemplate windows([] { return std::make_shared<CCorvaneDoc>(); }, [] { return new CMainFrame(); },
                             [](DocumentFrame& frame) { return new CCorvaneView(&dynamic_cast<CMainFrame&>(frame)); },
                             nullptr, nullptr);

    std::vector<bench::Contestant> contestants = {
        {"bare frame with an OpenGL canvas", [&]() -> std::optional<double> {
             const auto start = std::chrono::steady_clock::now();
             auto* frame = new wxFrame(nullptr, wxID_ANY, "Bare");
             frame->SetClientSize(CMainFrame::kMinimumWidth, CMainFrame::kMinimumHeight);
             wxGLAttributes attributes;
             attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
             auto* canvas = new wxGLCanvas(frame, attributes);
             auto context = std::make_unique<wxGLContext>(canvas);
             frame->Show();
             PumpUntilShown(loop, frame);
             context->SetCurrent(*canvas);
             glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
             glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
             canvas->SwapBuffers();
             glFinish();
             const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
             context.reset();
             CloseAndSettle(loop, frame);
             return seconds;
         }},
        {"Demo-atlas window to its first frame", [&]() -> std::optional<double> {
             const auto start = std::chrono::steady_clock::now();
             auto document = std::static_pointer_cast<CCorvaneDoc>(windows.CreateNewDocument());
             auto* frame = dynamic_cast<CMainFrame*>(windows.CreateNewFrame(document));
             if (!frame || !document->InitializeForAtlas(kDemoAtlasId))
                 return std::nullopt;
             windows.InitialUpdateFrame(*frame, true);
             PumpUntilShown(loop, frame);
             CGLView* view = document->GetView()->GetGLView();
             view->Paint();
             view->MakeCurrent();
             glFinish();
             const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
             CloseAndSettle(loop, frame);
             return seconds;
         }},
    };
    benchmark::RegisterBenchmark("atlas_window_and_bare_frame_in_turns", [&](benchmark::State& state) {
        // One more untimed round than the turns make: the first window of
        // each kind loads much that later ones find ready.
        for (bench::Contestant& contestant : contestants)
            contestant.time();
        bench::TakeTurns(state, contestants, 1);
    })->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::PrintMedianRatios(contestants, 0, "a bare frame with an OpenGL canvas");

    wxEventLoopBase::SetActive(nullptr);
    AtlasSet::DestroyInstance();
    UserPreferences::DestroyInstance();
    SetMessageBoxes(nullptr);
    wxEntryCleanup();
    std::filesystem::remove_all(folder);
    return 0;
}
