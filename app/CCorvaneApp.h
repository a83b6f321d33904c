#pragma once

#include "app/docview/CommandTarget.h"

#include <wx/app.h>

#include <memory>

class DocumentTemplate;
class RecentFileList;
class WxGuiDispatcher;

// The program's one application object: it connects the platform services
// to the window system, finds the installed atlases and opens the main
// window; the program ends when that window closes. It is the last target
// of every window's commands.
class CCorvaneApp : public wxApp, public CommandTarget
{
public:
    CCorvaneApp();
    ~CCorvaneApp() override;

    bool OnInit() override;
    int OnExit() override;

private:
    bool Start();
    bool OpenFirstWindow();
    void ShutDown();

    std::shared_ptr<WxGuiDispatcher> dispatcher;
    std::unique_ptr<RecentFileList> recentFiles;
    std::unique_ptr<DocumentTemplate> documentTemplate;
};
