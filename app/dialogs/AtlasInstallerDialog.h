#pragma once

#include "atlas/AtlasInstallerListener.h"
#include "atlas/AtlasesAvailableQueryListener.h"

#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class AtlasInstaller;
class AtlasesAvailableQuery;
class TaskProgress;
class wxButton;
class wxCheckListBox;
class wxCloseEvent;
class wxCommandEvent;
class wxGauge;
class wxInitDialogEvent;
class wxStaticText;
struct AvailableAtlas;

// "Install Atlas": lists the atlases the server offers, downloads the ticked
// ones one after another on the GUI thread, then installs them on one worker
// thread, with one progress bar for the whole task. The atlas set is
// suspended from Install until a rescan.
class AtlasInstallerDialog : public wxDialog, public AtlasesAvailableQueryListener, public AtlasInstallerListener
{
public:
    static constexpr int kAtlasListId = 1039;
    static constexpr int kProgressId = 1040;
    static constexpr int kStatusId = 1042;

    using InstallerFactory = std::function<std::shared_ptr<AtlasInstaller>(
        const AvailableAtlas& atlas, AtlasInstallerListener* listener, std::shared_ptr<TaskProgress> progress)>;

    // With a parent, atlas windows are open: installing asks first, then
    // hides them all through `hideAllFrames` and the parent itself.
    AtlasInstallerDialog(wxWindow* parent, std::function<void()> hideAllFrames);
    // A worker that has not reported yet is left to finish on its own; it
    // no longer reaches the dialog.
    ~AtlasInstallerDialog() override;

    // Before the dialog is shown: a list received elsewhere; without one
    // the dialog asks the server itself.
    void SetAvailableAtlases(std::shared_ptr<AtlasesAvailableQuery> list);
    // After the dialog ended: the installed atlases may differ from those
    // the program has open, so it must start anew.
    bool AtlasesChanged() const { return atlasesChanged; }
    // Makes the installers; real ones unless set.
    void SetInstallerFactory(InstallerFactory factory);

    void AtlasListReceived(AtlasesAvailableQuery* query) override;
    void AtlasListFailed(AtlasesAvailableQuery* query, const std::string& message) override;
    void AtlasDownloaded(AtlasInstaller* installer) override;
    void AtlasDownloadFailed(AtlasInstaller* installer, const std::string& message) override;

    void ShowProgress();
    void FillAtlasList();
    void StartInstallThread();
    void InstallDone();
    void InstallFailed();
    void ShowInstallFailure(const std::string& message);

private:
    class ProgressCall;
    class ReportCall;
    struct WorkerLink;

    static int ProgressCallback(TaskProgress* progress);
    static void InstallThreadProc(std::shared_ptr<WorkerLink> link, std::vector<std::shared_ptr<AtlasInstaller>> installers,
                                  std::shared_ptr<TaskProgress> progress);

    void OnInitDialog(wxInitDialogEvent& event);
    void OnInstall(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnTicked(wxCommandEvent& event);

    void Install();
    void Cancel();
    // The next download, or the installation once all are down.
    void StartDownload();
    // Runs a step that starts transfers; what it throws ends the attempt.
    template <typename Body>
    void FailingInstall(Body&& body);
    // Hides the list for the progress bar and shrinks the dialog, or back.
    void ShowProgressLayout(bool progressShown);
    bool IsDownloading() const { return !installers.empty() && current < installers.size(); }
    // Works modal and modeless.
    void EndDialog(int code);
    // A worker that has reported has nothing left to wait for; never called
    // from inside the report, which its worker still waits for.
    void JoinReportedWorker();
    void UpdateInstallButton();
    void SetStatus(const std::string& text);

    std::function<void()> hideAllFrames;
    InstallerFactory makeInstaller;
    std::shared_ptr<AtlasesAvailableQuery> atlasList;
    std::shared_ptr<TaskProgress> progress;
    std::vector<std::shared_ptr<AtlasInstaller>> installers;
    std::string errorText;
    unsigned current = 0;
    bool atlasesChanged = false;
    // Cancel during the installation: the rescan waits for the worker.
    bool cancelledWhileInstalling = false;
    bool progressLayout = false;
    // How much the dialog shrank for the progress bar.
    int shrunkBy = 0;

    std::shared_ptr<WorkerLink> link;
    std::thread worker;
    bool workerReported = false;

    wxCheckListBox* list = nullptr;
    wxGauge* gauge = nullptr;
    wxStaticText* status = nullptr;
    wxButton* installButton = nullptr;
};
