#pragma once

#include "GuiTest.h"

#include "app/document/CCorvaneDoc.h"
#include "app/docview/DocumentTemplate.h"

#include "support/RecordingDesktop.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BrainExpressionModel;
class CCorvaneView;
class CMainFrame;

// Atlas windows made as the program makes them (document, main frame and
// view from one template), in a working folder of the test's own whose
// "Atlases/Atlases" holds the demo atlases the test installs. The document's
// hooks record their calls: the atlas chooser answers `chosenAtlasIndex`,
// the file chooser `chosenFile`, and the window activator brings up the open
// window of the atlas or opens one. The browser records what it is asked to
// open.
class AtlasWindowTest : public GuiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies of the stand-in service's demo atlases (9001, 378, 350, 351),
    // for the atlas set's next scan. Their URL sets point at `serviceBase`.
    void InstallAtlases(const std::vector<int>& demoAtlasIds);
    static constexpr const char* serviceBase = "http://127.0.0.1:9";
    // The demo atlas that InstallAtlases copies, written once per build tree.
    static std::filesystem::path DemoAtlasFolder(int demoAtlasId);
    // A file of tests/fixtures/make_window_data_sets.py, made from the demo
    // atlases 9001, 350 and 378: "<id>-first.xpz", "<id>-second.xpz",
    // "378-experiment.xpz" (a projection experiment) and "damaged.xpz".
    static std::filesystem::path DataSetFile(const std::string& name);

    // Document, frame and view from the template, the document given the
    // atlas, the frame shown and mapped. Null when the document refuses the
    // atlas; its frame is destroyed then, as the application does.
    CMainFrame* OpenAtlasWindow(int atlasId);

    // Of the given frame, or of the frame opened last.
    CCorvaneDoc* DocumentOf(CMainFrame* frame = nullptr) const;
    CCorvaneView* ViewOf(CMainFrame* frame = nullptr) const;
    BrainExpressionModel* ModelOf(CMainFrame* frame = nullptr) const;

    // The atlas windows still open, oldest first.
    std::vector<CMainFrame*> OpenFrames() const;

    TemporaryFolder workFolder;
    std::unique_ptr<ScopedWorkingDirectory> workingDirectory;
    std::unique_ptr<DocumentTemplate> windows;
    std::shared_ptr<RecordingUrlLauncher> browser = std::make_shared<RecordingUrlLauncher>();
    CMainFrame* frame = nullptr;

    int chosenAtlasIndex = -1;
    int atlasChooserCalls = 0;
    std::string chosenFile;
    // Default extension and filter of each file chooser call.
    std::vector<std::pair<std::string, std::string>> fileChooserCalls;
    std::vector<int> activatedAtlasIds;

    // Installs the demo atlas and opens its window, then waits until its
    // OpenGL window has a size. Null when the window does not open.
    CCorvaneView* OpenSettledAtlasWindow(int atlasId);
};
