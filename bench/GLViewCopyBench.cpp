// The view's Copy Image of a 1920 x 1080 window against the floor: the same
// window's back buffer read with glReadPixels alone into a buffer that is
// already there, in the same run. Copy Image adds rendering a frame (here a
// clear), a fresh 32-bit bitmap, the swap that shows the frame and the
// packed bitmap handed to the clipboard (which drops it here).
//
// Needs an X server with GLX: scripts/bench runs it under xvfb-run.

#include "BenchSupport.h"

#include "app/glwindow/CGLView.h"
#include "app/widgets/StatusTextSink.h"
#include "core/UserPreferences.h"
#include "gl/GLRenderer.h"
#include "platform/MessageBoxes.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

class ClearRenderer : public GLRenderer
{
public:
    void Initialize() override {}
    void Render() override
    {
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void Resize(int width, int height) override { glViewport(0, 0, width, height); }
    void SetActive(bool) override {}
};

// Goes on with a slow display, so the benchmark runs on the ordinary format
// the program uses by default.
class YesMessageBoxes : public MessageBoxes
{
public:
    void ShowError(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    bool AskYesNo(const std::string&) override { return true; }
};

class PrintedStatus : public StatusTextSink
{
public:
    void ShowStatusText(const std::string& text) override { std::fprintf(stderr, "status: %s\n", text.c_str()); }
};

void PumpFor(wxEventLoopBase& loop, std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->ProcessPendingEvents();
        loop.DispatchTimeout(5);
    }
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "glviewcopy_bench needs an X display (run it under xvfb-run).\n");
        return 1;
    }
    setenv("GDK_BACKEND", "x11", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    // Settings of its own, so the user's are neither read nor changed.
    char settingsTemplate[] = "/tmp/corvane-bench-XXXXXX";
    const std::string settings = mkdtemp(settingsTemplate);
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wx could not start.\n");
        return 1;
    }
    SetMessageBoxes(std::make_shared<YesMessageBoxes>());
    wxGUIEventLoop loop;
    wxEventLoopBase::SetActive(&loop);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Copy Image");
    frame->SetClientSize(kWidth, kHeight);
    frame->Show();
    PrintedStatus status;
    ClearRenderer renderer;
    auto* view = new CGLView(frame, "Data View", 0, 0, 0, 0, &status);
    frame->Layout();
    PumpFor(loop, std::chrono::milliseconds(500));
    view->SetRenderer(&renderer);
    view->Paint();
    PumpFor(loop, std::chrono::milliseconds(200));
    std::printf("Window %d x %d\n", view->GetWidth(), view->GetHeight());

    benchmark::RegisterBenchmark("copy_image_to_clipboard", [view](benchmark::State& state) {
        view->CopyImageToClipboard();
        for (auto _ : state)
            view->CopyImageToClipboard();
    })->Unit(benchmark::kMillisecond)->UseRealTime();

    std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    benchmark::RegisterBenchmark("gl_read_pixels", [&](benchmark::State& state) {
        view->MakeCurrent();
        auto read = [&] {
            glReadBuffer(GL_BACK);
            glReadPixels(0, 0, view->GetWidth(), view->GetHeight(), GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        };
        read();
        for (auto _ : state) {
            read();
            benchmark::DoNotOptimize(pixels.data());
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime();

    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    bench::PrintRatiosTo(recorder, "gl_read_pixels", "glReadPixels alone",
                         {{"CopyImageToClipboard at 1920 x 1080", "copy_image_to_clipboard"}});

    frame->Destroy();
    wxTheApp->ProcessIdle();
    wxEventLoopBase::SetActive(nullptr);
    wxEntryCleanup();
    std::filesystem::remove_all(settings);
    return 0;
}
