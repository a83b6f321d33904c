/*
 * Opens atlas windows as the program does, through one document template that makes a document, a
 * main frame and a view. SetUp prepares a working folder with an empty atlas folder and routes the
 * document's chooser and activator hooks into recorded fields; it must run before any window
 * opens. Demo atlases and data sets come from shared fixture folders built once, and
 * InstallAtlases copies atlases into the working folder. The frame field remembers the last window
 * opened, which the ...Of helpers use when given no frame.
 */
#include "AtlasWindowFixture.h"

#include "app/frame/CMainFrame.h"
#include "app/glwindow/CGLView.h"
#include "app/view/CCorvaneView.h"
#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "core/ThreadCall.h"
#include "core/UserPreferences.h"
#include "data/BrainExpressionModel.h"
#include "platform/UrlLauncher.h"
#include "platform_wx/WxGuiDispatcher.h"

#include "support/SharedFixtures.h"

#include <wx/app.h>
#include <wx/toplevel.h>

#include <filesystem>

namespace fs = std::filesystem;

void AtlasWindowTest::SetUp()
{
    GuiTest::SetUp();
    // The scoped working directory points at the test's folder, so the atlas set finds what
    // InstallAtlases copies under Atlases/Atlases.
    fs::create_directories(workFolder.Path() / "Atlases" / "Atlases");
    workingDirectory = std::make_unique<ScopedWorkingDirectory>(workFolder.Path().string());
    ThreadCall::SetMainDispatcher(std::make_shared<WxGuiDispatcher>());
    SetUrlLauncher(browser);
    // A multisample format is not examined for speed, so the OpenGL window
    // asks nothing on the software display.
    UserPreferences::Instance()->SetMultisample(4);

    CCorvaneDoc::SetAtlasChooser([this] {
        ++atlasChooserCalls;
        return chosenAtlasIndex;
    });
    CCorvaneDoc::SetFileChooser([this](const std::string& extension, const std::string& filter) {
        fileChooserCalls.emplace_back(extension, filter);
        return chosenFile;
    });
    // Records the id, then raises an open frame whose model already shows that atlas and returns
    // its document; only if none does, it opens a new window, giving null when that fails.
    CCorvaneDoc::SetAtlasWindowActivator([this](int atlasId) -> CCorvaneDoc* {
        activatedAtlasIds.push_back(atlasId);
        for (CMainFrame* open : OpenFrames()) {
            BrainExpressionModel* model = ModelOf(open);
            if (model && model->GetAtlas()->GetId() == atlasId) {
                open->Raise();
                return DocumentOf(open);
            }
        }
        CMainFrame* opened = OpenAtlasWindow(atlasId);
        return opened ? DocumentOf(opened) : nullptr;
    });

    // The view factory casts the frame to CMainFrame by reference, so a frame of another type
    // throws std::bad_cast.
    windows = std::make_unique<DocumentTemplate>(
        [] { return std::make_shared<CCorvaneDoc>(); }, [] { return new CMainFrame(); },
        [](DocumentFrame& frame) { return new CCorvaneView(&dynamic_cast<CMainFrame&>(frame)); }, nullptr, nullptr);
}

void AtlasWindowTest::TearDown()
{
    // The base teardown runs while the template and the working-directory change still exist; the
    // working directory is restored last.
    GuiTest::TearDown();
    windows.reset();
    workingDirectory.reset();
}

fs::path AtlasWindowTest::DemoAtlasFolder(int demoAtlasId)
{
    const fs::path made =
        SharedDemoAtlasFolder({"--demo-atlas", std::to_string(demoAtlasId), "--service-base", serviceBase}) / "Atlases";
    // Takes the first entry under the shared folder's Atlases.
    return fs::directory_iterator(made)->path();
}

fs::path AtlasWindowTest::DataSetFile(const std::string& name)
{
    // The static makes the script run once per process, after the three demo atlases it reads have
    // been made.
    static const fs::path made = SharedFixtureFolder(
        "make_window_data_sets.py", {"{out}", DemoAtlasFolder(9001).string(), DemoAtlasFolder(350).string(),
                                       DemoAtlasFolder(378).string()});
    return made / name;
}

void AtlasWindowTest::InstallAtlases(const std::vector<int>& demoAtlasIds)
{
    for (int id : demoAtlasIds) {
        const fs::path atlas = DemoAtlasFolder(id);
        fs::copy(atlas, workFolder.Path() / "Atlases" / "Atlases" / atlas.filename(), fs::copy_options::recursive);
    }
    // Destroying the atlas set makes its next use scan the folder again and see the copies.
    AtlasSet::DestroyInstance();
}

CMainFrame* AtlasWindowTest::OpenAtlasWindow(int atlasId)
{
    std::shared_ptr<Document> document = windows->CreateNewDocument();
    auto* opened = dynamic_cast<CMainFrame*>(windows->CreateNewFrame(document));
    if (!opened)
        return nullptr;
    // A refused atlas destroys the frame already made and gives null.
    if (!std::static_pointer_cast<CCorvaneDoc>(document)->InitializeForAtlas(atlasId)) {
        opened->DestroyFrame();
        return nullptr;
    }
    windows->InitialUpdateFrame(*opened, true);
    EXPECT_TRUE(PumpUntil([&] { return opened->IsShownOnScreen(); }));
    // Only a window that opened becomes the default of the ...Of helpers.
    frame = opened;
    return opened;
}

CCorvaneDoc* AtlasWindowTest::DocumentOf(CMainFrame* of) const
{
    CMainFrame* which = of ? of : frame;
    // Null when no frame is given and none has been opened.
    return which ? dynamic_cast<CCorvaneDoc*>(which->GetActiveDocument()) : nullptr;
}

CCorvaneView* AtlasWindowTest::ViewOf(CMainFrame* of) const
{
    CMainFrame* which = of ? of : frame;
    return which ? dynamic_cast<CCorvaneView*>(which->GetActiveView()) : nullptr;
}

BrainExpressionModel* AtlasWindowTest::ModelOf(CMainFrame* of) const
{
    CCorvaneDoc* document = DocumentOf(of);
    return document ? document->GetModelPointer() : nullptr;
}

std::vector<CMainFrame*> AtlasWindowTest::OpenFrames() const
{
    std::vector<CMainFrame*> open;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* each = dynamic_cast<CMainFrame*>(window);
        // wxWidgets deletes closed top-level windows later, so frames being deleted or queued in
        // wxPendingDelete are left out.
        if (each && !each->IsBeingDeleted() && !wxPendingDelete.Member(each))
            open.push_back(each);
    }
    return open;
}

CCorvaneView* AtlasWindowTest::OpenSettledAtlasWindow(int atlasId)
{
    InstallAtlases({atlasId});
    if (!OpenAtlasWindow(atlasId))
        return nullptr;
    CCorvaneView* view = ViewOf();
    // Waits for the GL view to exist and have a nonzero width, so the window is laid out before
    // the test uses it.
    EXPECT_TRUE(PumpUntil([&] { return view->GetGLView() && view->GetGLView()->GetWidth() > 0; }));
    return view;
}
