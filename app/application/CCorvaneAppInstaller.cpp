#include "app/application/CCorvaneApp.h"

#include "app/dialogs/AtlasInstallerDialog.h"
#include "app/dialogs/AtlasInstallerTexts.h"
#include "app/document/CCorvaneDoc.h"
#include "app/frame/CMainFrame.h"
#include "app/view/CCorvaneView.h"

#include "atlas/AtlasSet.h"
#include "core/UserMessages.h"
#include "platform/ProgramRestart.h"

#include <wx/toplevel.h>

#include <vector>

namespace {

std::vector<CMainFrame*> AtlasFrames()
{
    std::vector<CMainFrame*> frames;
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* frame = dynamic_cast<CMainFrame*>(window))
            frames.push_back(frame);
    }
    return frames;
}

}

void CCorvaneApp::OnHelpDownloadAtlases(std::shared_ptr<AtlasesAvailableQuery> receivedList)
{
    RefreshAllViews();
    wxWindow* mainWindow = GetTopWindow();
    bool changed = false;
    {
        AtlasInstallerDialog dialog(mainWindow, [this] { HideAllFrames(); });
        dialog.SetAvailableAtlases(std::move(receivedList));
        dialog.ShowModal();
        changed = dialog.AtlasesChanged();
    }

    auto* mainFrame = dynamic_cast<CMainFrame*>(mainWindow);
    if (changed && mainFrame && dynamic_cast<CCorvaneDoc*>(mainFrame->GetActiveDocument())) {
        RestartAfterInstalling();
        return;
    }
    if (changed || !mainWindow) {
        OpenAtlasWindow(0);
        return;
    }
    // Install hid every atlas window before the attempt that failed or was
    // cancelled; all of them come back, not the main window alone.
    for (CMainFrame* frame : AtlasFrames())
        frame->Show();
    mainWindow->Show();
}

bool CCorvaneApp::InstallFirstAtlases()
{
    {
        AtlasInstallerDialog dialog(nullptr, [this] { HideAllFrames(); });
        dialog.ShowModal();
    }
    return AtlasSet::Instance()->GetCount() > 0;
}

void CCorvaneApp::HideAllFrames()
{
    for (CMainFrame* frame : AtlasFrames())
        frame->Hide();
}

void CCorvaneApp::RestartAfterInstalling()
{
    // The program ends without closing its windows, so each stores its
    // bookmarks and layout now, before the new instance reads them.
    for (CMainFrame* frame : AtlasFrames()) {
        if (auto* view = dynamic_cast<CCorvaneView*>(frame->GetActiveView()))
            view->DestroyChildControls();
    }
    // The new instance must find no running one to hand its start to.
    StopInstanceServices();
    if (!StartThisProgramAgain())
        ShowErrorMessage(atlas_installer::kRestartByHand);
    ExitMainLoop();
}
