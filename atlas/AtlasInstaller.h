#pragma once

#include "atlas/AvailableAtlas.h"
#include "core/FileStream.h"
#include "core/NetEventListener.h"

#include <filesystem>
#include <memory>
#include <string>

class AtlasInstallerListener;
class NetFile;
class TaskProgress;

// Downloads one atlas package that the server offers into the "Download"
// folder of the atlases root (GUI thread), then installs it (on a worker):
// unpacks it into a staging folder there, prepares the new atlas's derived
// files, moves an installed atlas of the same id to "PreviousAtlasVersions"
// and the new one into "Atlases", and deletes the package.
//
// File-system failures raise std::filesystem::filesystem_error; a cancel
// through the progress object raises UserCancelledOperationException.
class AtlasInstaller : public NetEventListener
{
public:
    // The listener may be null; the progress object, shared by all installers
    // of one installation, too.
    AtlasInstaller(const AvailableAtlas& atlas, AtlasInstallerListener* listener, std::shared_ptr<TaskProgress> progress);
    // Cancels a running download; the package file stays.
    ~AtlasInstaller() override;
    AtlasInstaller(const AtlasInstaller&) = delete;
    AtlasInstaller& operator=(const AtlasInstaller&) = delete;

    void DownloadComplete(const unsigned char* data, int length) override;
    void DownloadFailed(const std::string& message) override;
    void HeadersReceived(const std::string&, int) override {}
    void DataReceived(const unsigned char* data, int length) override;

    virtual const AvailableAtlas& GetAtlasInfo() const { return atlas; }
    // Replaces an earlier package of the same name and starts the download;
    // on failure nothing is left behind and the error passes on.
    virtual void StartDownload();
    // Worker thread, after AtlasDownloaded. On failure the staging folder is
    // removed and the package stays for another try.
    virtual void Install();
    // The download stops without a listener call and its file goes; true
    // when a file was removed.
    virtual bool Cancel();

private:
    std::filesystem::path Root() const;
    // The folder name that the server's record gives, checked again here
    // because it decides which folders are replaced and removed.
    const std::string& CheckedName() const;
    void FailDownload(const std::string& message);
    void MoveIntoPlace(const std::filesystem::path& staging, int atlasId);

    NetFile* transfer = nullptr;
    AtlasInstallerListener* listener;
    std::shared_ptr<TaskProgress> progress;
    AvailableAtlas atlas;
    std::string archivePath;
    FileStream archive;
    unsigned received = 0;
    unsigned expected;
};
