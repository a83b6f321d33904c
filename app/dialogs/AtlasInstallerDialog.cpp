/*
 * Installs atlases in two phases. First the downloads run one installer at a time on the GUI
 * thread, driven by listener callbacks. Then a worker thread installs all of them and rescans the
 * atlas set. The dialog, the worker and the calls the worker queues meet through a shared
 * WorkerLink; the worker holds its own share, and the destructor clears the link's dialog pointer
 * so that late calls do nothing. The progress is given two steps per atlas, and `atlasesChanged`
 * records whether the installed atlases may differ from those read before.
 */
#include "app/dialogs/AtlasInstallerDialog.h"

#include "app/dialogs/AtlasInstallerTexts.h"
#include "app/widgets/GuardedHandler.h"

#include "atlas/AtlasInstaller.h"
#include "atlas/AtlasSet.h"
#include "atlas/AtlasesAvailableQuery.h"
#include "core/TaskProgress.h"
#include "core/ThreadCall.h"
#include "core/UserCancelledOperationException.h"
#include "core/UserMessages.h"
#include "core/UserPreferences.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/thread.h>

#include <algorithm>
#include <filesystem>

using namespace atlas_installer;

namespace {
// The margin in DIPs. SetStatus also uses it to work out the width the status text may wrap to.
constexpr int kBorder = 8;
}

// What the worker and its reports share with the dialog. Only the GUI thread
// reads or writes it; the dialog clears `dialog` when it goes, so that a
// worker it left behind reaches nothing.
struct AtlasInstallerDialog::WorkerLink
{
    explicit WorkerLink(AtlasInstallerDialog* dialog) : dialog(dialog) {}

    AtlasInstallerDialog* dialog;
    // From the start of the worker until its report.
    bool installing = false;
};

// Shows the progress, for whichever thread reported it.
class AtlasInstallerDialog::ProgressCall : public ThreadCall
{
public:
    explicit ProgressCall(WorkerLink* link) : link(link) {}

    void Run() override
    {
        if (link && link->dialog)
            link->dialog->ShowProgress();
    }
    // Once Cancel has run, Run does nothing.
    void Cancel() override { link = nullptr; }

private:
    WorkerLink* link;
};

// The worker's last word: how the installation ended.
class AtlasInstallerDialog::ReportCall : public ThreadCall
{
public:
    ReportCall(std::shared_ptr<WorkerLink> link, void (AtlasInstallerDialog::*outcome)(), std::string errorText,
               bool installedSome)
        : link(std::move(link))
        , outcome(outcome)
        , errorText(std::move(errorText))
        , installedSome(installedSome)
    {
    }

    void Run() override
    {
        if (!link)
            return;
        // `installing` is cleared even when the dialog is gone, which ends the state that Cancel,
        // Install and ProgressCallback test.
        link->installing = false;
        AtlasInstallerDialog* dialog = link->dialog;
        if (!dialog)
            return;
        // Because of this flag, the destructor and JoinReportedWorker join the thread instead of
        // detaching it.
        dialog->workerReported = true;
        if (!errorText.empty())
            dialog->errorText = errorText;
        // Atlases replaced before a later one failed are the program's no
        // longer: it must start anew, as after a success.
        if (installedSome)
            dialog->atlasesChanged = true;
        (dialog->*outcome)();
    }
    void Cancel() override { link.reset(); }

private:
    std::shared_ptr<WorkerLink> link;
    void (AtlasInstallerDialog::*outcome)();
    std::string errorText;
    bool installedSome;
};

AtlasInstallerDialog::AtlasInstallerDialog(wxWindow* parent, std::function<void()> hideAllFrames)
    : wxDialog(parent, wxID_ANY, "Install Atlas")
    , hideAllFrames(std::move(hideAllFrames))
    , makeInstaller([](const AvailableAtlas& atlas, AtlasInstallerListener* listener, std::shared_ptr<TaskProgress> shared) {
        return std::make_shared<AtlasInstaller>(atlas, listener, std::move(shared));
    })
    , link(std::make_shared<WorkerLink>(this))
{
    const int border = FromDIP(kBorder);
    list = new wxCheckListBox(this, kAtlasListId);
    gauge = new wxGauge(this, kProgressId, 100);
    // The gauge stays hidden until an install starts; ShowProgressLayout swaps it with the list.
    gauge->Hide();
    status = new wxStaticText(this, kStatusId, kLookingForAtlases);
    installButton = new wxButton(this, wxID_OK, "Install");
    // Install stays disabled until a list arrives that holds an installable atlas.
    installButton->Disable();

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(installButton, 0, wxRIGHT, border);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    column->Add(gauge, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    column->Add(status, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, border);
    SetSizer(column);
    // Sized by its client area: a window sized whole is shown before its
    // size and place reach the window manager, which then puts a dialog
    // without a parent (at a start without atlases) where it likes.
    SetClientSize(ConvertDialogToPixels(wxSize(366, 201)));
    Centre();

    Bind(wxEVT_INIT_DIALOG, &AtlasInstallerDialog::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &AtlasInstallerDialog::OnInstall, this, wxID_OK);
    Bind(wxEVT_BUTTON, &AtlasInstallerDialog::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &AtlasInstallerDialog::OnClose, this);
    Bind(wxEVT_CHECKLISTBOX, &AtlasInstallerDialog::OnTicked, this, kAtlasListId);
}

AtlasInstallerDialog::~AtlasInstallerDialog()
{
    // The pointer is cleared first, so any call still queued finds no dialog.
    link->dialog = nullptr;
    if (worker.joinable()) {
        if (workerReported) {
            worker.join();
        } else {
            // Joining here could wait for a worker that waits for this very
            // thread to run its progress call; it holds its own share of all
            // it uses and stops at its next look at the progress.
            progress->Cancel();
            worker.detach();
        }
    }
    // A download still running is cancelled so that its installer, which has this dialog as its
    // listener, stops.
    if (IsDownloading())
        installers[current]->Cancel();
}

void AtlasInstallerDialog::SetAvailableAtlases(std::shared_ptr<AtlasesAvailableQuery> received)
{
    // A list set before the dialog is shown is used as it is, and no query is made.
    atlasList = std::move(received);
}

void AtlasInstallerDialog::SetInstallerFactory(InstallerFactory factory)
{
    makeInstaller = std::move(factory);
}

void AtlasInstallerDialog::OnInitDialog(wxInitDialogEvent& event)
{
    RunGuardedHandler([this] {
        // `atlasesChanged` counts from this showing on.
        atlasesChanged = false;
        if (atlasList) {
            FillAtlasList();
            SetStatus(UpdatesAvailableText(UserPreferences::Instance()->GetServerUrl()));
            return;
        }
        try {
            // The query reports back through AtlasListReceived or AtlasListFailed; the shared
            // pointer keeps it alive until then.
            atlasList = std::make_shared<AtlasesAvailableQuery>(this);
        } catch (const std::exception& error) {
            ShowInstallFailure(error.what());
        }
    });
    event.Skip();
}

void AtlasInstallerDialog::AtlasListReceived(AtlasesAvailableQuery*)
{
    RunGuardedHandler([this] {
        FillAtlasList();
        SetStatus(SelectAtlasesText(UserPreferences::Instance()->GetServerUrl()));
    });
}

void AtlasInstallerDialog::AtlasListFailed(AtlasesAvailableQuery*, const std::string& message)
{
    RunGuardedHandler([&] {
        SetStatus(ListFailureText(UserPreferences::Instance()->GetServerUrl(), message));
    });
}

void AtlasInstallerDialog::FillAtlasList()
{
    // Each atlas starts ticked exactly when it is installable, and Install is enabled only if at
    // least one is.
    list->Clear();
    bool installable = false;
    for (int row = 0; atlasList && row < atlasList->GetAtlasCount(); ++row) {
        const AvailableAtlas& atlas = atlasList->GetAtlas(row);
        list->Append(wxString::FromUTF8(AtlasRowText(atlas)));
        list->Check(static_cast<unsigned>(row), atlas.installable);
        installable = installable || atlas.installable;
    }
    installButton->Enable(installable);
}

void AtlasInstallerDialog::OnTicked(wxCommandEvent&)
{
    RunGuardedHandler([this] { UpdateInstallButton(); });
}

void AtlasInstallerDialog::UpdateInstallButton()
{
    wxArrayInt ticked;
    installButton->Enable(list->GetCheckedItems(ticked) > 0);
}

void AtlasInstallerDialog::OnInstall(wxCommandEvent&)
{
    // Any exception from Install puts the list back with a retry text, so the dialog is not left
    // half started.
    RunGuardedHandler([this] { FailingInstall([this] { Install(); }); });
}

template <typename Body>
void AtlasInstallerDialog::FailingInstall(Body&& body)
{
    try {
        body();
    } catch (const std::exception& error) {
        ShowInstallFailure(error.what());
    } catch (...) {
        ShowInstallFailure("");
    }
}

void AtlasInstallerDialog::Install()
{
    // A second press while a download or the installs are under way is ignored.
    if (IsDownloading() || link->installing)
        return;
    wxArrayInt ticked;
    if (list->GetCheckedItems(ticked) == 0) {
        ShowErrorMessage(kNothingTicked);
        return;
    }
    // With a parent, the user must answer yes to kRestartQuestion, after which hideAllFrames runs
    // and the parent is hidden. Without a parent, the install goes ahead at once.
    if (wxWindow* parent = GetParent()) {
        if (!AskYesNo(kRestartQuestion))
            return;
        if (hideAllFrames)
            hideAllFrames();
        parent->Hide();
    }
    // The atlas set stays suspended from here on; Cancel lifts the suspension only when no
    // download or install is under way.
    AtlasSet::Instance()->SetSuspended(true);
    ShowProgressLayout(true);

    // A new progress is made for each install. Its callback receives the raw link, so progress
    // reports reach the dialog only through the link.
    progress = std::make_shared<TaskProgress>(1);
    progress->SetCallback(&AtlasInstallerDialog::ProgressCallback, link.get());
    installers.clear();
    for (int row : ticked)
        installers.push_back(makeInstaller(atlasList->GetAtlas(row), this, progress));
    // Example: 3 atlases give 6 steps, of which 2 are taken between downloads and 3 by the worker.
    progress->SetStepCount(2 * static_cast<int>(installers.size()));
    current = 0;
    cancelledWhileInstalling = false;
    StartDownload();
}

void AtlasInstallerDialog::StartDownload()
{
    AtlasInstaller& installer = *installers[current];
    SetStatus(DownloadingText(installer.GetAtlasInfo().name));
    installer.StartDownload();
}

void AtlasInstallerDialog::AtlasDownloaded(AtlasInstaller* installer)
{
    FailingInstall([&] {
        // A report from any installer other than the current one is ignored.
        if (!IsDownloading() || installers[current].get() != installer)
            return;
        ++current;
        // After the last download, the installs go to the worker thread.
        if (current == installers.size()) {
            StartInstallThread();
            return;
        }
        progress->NextStep();
        StartDownload();
    });
}

void AtlasInstallerDialog::AtlasDownloadFailed(AtlasInstaller*, const std::string& message)
{
    // A failed download ends the whole run: the installers are cleared and the list comes back.
    FailingInstall([&] { ShowInstallFailure(message); });
}

void AtlasInstallerDialog::StartInstallThread()
{
    // Assigning to a std::thread that is still joinable would terminate the program, so a worker
    // from an earlier run that has already reported is joined first.
    JoinReportedWorker();
    workerReported = false;
    link->installing = true;
    try {
        // The worker gets its own copies of the link, the installers and the progress, and reads
        // no member of the dialog.
        worker = std::thread(&AtlasInstallerDialog::InstallThreadProc, link, installers, progress);
    } catch (...) {
        // If the thread cannot start, `installing` is reset so that Cancel and Install work again;
        // FailingInstall then shows the error.
        link->installing = false;
        throw;
    }
}

void AtlasInstallerDialog::InstallThreadProc(std::shared_ptr<WorkerLink> link,
                                             std::vector<std::shared_ptr<AtlasInstaller>> installers,
                                             std::shared_ptr<TaskProgress> progress)
{
    void (AtlasInstallerDialog::*outcome)() = &AtlasInstallerDialog::InstallDone;
    std::string error;
    std::size_t installed = 0;
    try {
        for (const std::shared_ptr<AtlasInstaller>& installer : installers) {
            // A cancel takes effect only between atlases; an install already under way finishes
            // first.
            if (progress->IsCancelled())
                throw UserCancelledOperationException();
            progress->SetMessage(InstallingText(installer->GetAtlasInfo().name).c_str());
            progress->NextStep();
            installer->Install();
            ++installed;
        }
        AtlasSet::Instance()->Scan();
    } catch (const std::filesystem::filesystem_error&) {
        error = kFileSystemError;
        outcome = &AtlasInstallerDialog::InstallFailed;
    } catch (...) {
        outcome = &AtlasInstallerDialog::InstallFailed;
    }
    // Example: with 3 atlases, if the second one fails, `installed` is 1 and the outcome is
    // InstallFailed, so installedSome is true.
    ReportCall(std::move(link), outcome, error, installed > 0 && outcome != &AtlasInstallerDialog::InstallDone).Call();
}

int AtlasInstallerDialog::ProgressCallback(TaskProgress* progress)
{
    auto* link = static_cast<WorkerLink*>(progress->GetUserData());
    // A cancel on the GUI thread while the worker runs: the worker may be
    // changing the figures, and its own next report shows them.
    if (!link || (wxThread::IsMain() && link->installing))
        return 0;
    // In every other case, ProgressCall takes ShowProgress to the dialog, provided the link still
    // has one.
    ProgressCall(link).Call();
    return 0;
}

void AtlasInstallerDialog::ShowProgress()
{
    if (!progress)
        return;
    gauge->SetValue(progress->GetPercent());
    gauge->Update();
    // An empty message keeps the status text that is already shown.
    if (const char* text = progress->GetMessageText(); text && *text)
        SetStatus(text);
}

void AtlasInstallerDialog::InstallDone()
{
    EndDialog(wxID_OK);
    atlasesChanged = true;
    AtlasSet::Instance()->Scan();
}

void AtlasInstallerDialog::InstallFailed()
{
    // `cancelled` comes from the shared progress, and errorText from the worker's report.
    bool cancelled = progress && progress->IsCancelled();
    // A cancel during the installs may come after some atlases were already replaced.
    if (cancelledWhileInstalling)
        atlasesChanged = true;
    ShowInstallFailure(InstallFailureMessage(cancelled, errorText));
    // Only now that the worker is done may the catalogue be read again; it
    // may have replaced atlases before it stopped.
    AtlasSet::Instance()->Scan();
}

void AtlasInstallerDialog::ShowInstallFailure(const std::string& message)
{
    // Goes back to the state before the install: no installers, the list shown again and Install
    // enabled.
    installers.clear();
    current = 0;
    SetStatus(RetryText(message));
    installButton->Enable();
    ShowProgressLayout(false);
}

void AtlasInstallerDialog::SetStatus(const std::string& text)
{
    // Failure texts quote the server's messages: they wrap rather than lose
    // their end.
    status->SetLabelText(wxString::FromUTF8(text));
    // The wrap width is at least 1, so a dialog narrower than its borders still wraps.
    status->Wrap(std::max(GetClientSize().x - 2 * FromDIP(kBorder), 1));
    Layout();
}

void AtlasInstallerDialog::OnCancel(wxCommandEvent&)
{
    RunGuardedHandler([this] { Cancel(); });
}

void AtlasInstallerDialog::OnClose(wxCloseEvent& event)
{
    RunGuardedHandler([this] { Cancel(); });
    // A close that can be vetoed is swallowed, leaving the decision to Cancel; for example, the
    // dialog does not end while the worker runs.
    if (!event.CanVeto())
        event.Skip();
}

void AtlasInstallerDialog::Cancel()
{
    if (link->installing) {
        // The worker stops at its next look at the progress and reports;
        // the rescan waits for that report.
        cancelledWhileInstalling = true;
        progress->Cancel();
        return;
    }
    // The dialog stays open with its retry text. The rescan runs at once because no worker is
    // touching the files.
    if (IsDownloading()) {
        installers[current]->Cancel();
        ShowInstallFailure(kCancelled);
        AtlasSet::Instance()->Scan();
        atlasesChanged = true;
        return;
    }
    // A failed download changed nothing in the atlases folder: the
    // catalogue read before is right, and the program needs it back.
    if (AtlasSet* set = AtlasSet::Instance(); set->IsSuspended())
        set->SetSuspended(false);
    EndDialog(wxID_CANCEL);
}

void AtlasInstallerDialog::ShowProgressLayout(bool progressShown)
{
    // A call with the state already shown is ignored, so the size changes never add up.
    if (progressShown == progressLayout)
        return;
    const wxSize size = GetSize();
    if (progressShown) {
        installButton->Disable();
        // The dialog shrinks by the list's height beyond the gauge's and later grows back by the
        // same amount; for example, a 200-pixel list and a 20-pixel gauge give 180.
        shrunkBy = std::max(list->GetClientSize().y - gauge->GetClientSize().y, 0);
        list->Hide();
        gauge->SetValue(0);
        gauge->Show();
        SetSize(size.x, size.y - shrunkBy);
    } else {
        gauge->Hide();
        list->Show();
        SetSize(size.x, size.y + shrunkBy);
    }
    progressLayout = progressShown;
    Layout();
}

void AtlasInstallerDialog::EndDialog(int code)
{
    // Handles both modal and modeless showing: a modeless dialog is hidden with its return code
    // set.
    if (IsModal()) {
        EndModal(code);
        return;
    }
    SetReturnCode(code);
    Hide();
}

void AtlasInstallerDialog::JoinReportedWorker()
{
    // A worker that has not reported is never joined here, because it may still be waiting on the
    // GUI thread.
    if (worker.joinable() && workerReported)
        worker.join();
}
