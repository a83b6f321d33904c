/*
 * Downloads an atlas package into the Download folder under the atlases root and installs it.
 * StartDownload opens the archive file and a network transfer whose callbacks write each piece,
 * report progress, and tell the listener about success or failure. Install unpacks the archive
 * into a staging folder and prepares its derived files through a temporary Atlas. It then moves
 * the result into the Atlases folder, first moving any installed atlas with the same id into
 * PreviousAtlasVersions. Failure paths remove the partial archive or the staging folder before
 * reporting or rethrowing.
 */
#include "atlas/AtlasInstaller.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasInstallerListener.h"
#include "atlas/AtlasPackageUnpacker.h"
#include "atlas/AtlasSet.h"
#include "core/FileHelpers.h"
#include "core/Folders.h"
#include "core/NetFile.h"
#include "core/TaskProgress.h"

#include <boost/format.hpp>

#include <locale>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

constexpr const char* kWriteFailure = "Failed to write downloaded atlas to disk.";

// Used on paths that are already failing, so a second error cannot replace the first.
void CloseQuietly(FileStream& stream)
{
    try {
        stream.Close();
    } catch (const std::exception&) {
        // Only a failed final write reports here; the file is given up.
    }
}

// The folder an installed atlas keeps among the previous versions: its name,
// unless that name would place it elsewhere; then its own folder's name.
std::string PreviousVersionName(const Atlas& installed)
{
    if (IsUsableAtlasFolderName(installed.GetName()))
        return installed.GetName();
    // A directory given with a trailing separator, such as "Atlases/Mouse/", normalizes to an
    // empty filename, so the parent's name "Mouse" is used instead.
    fs::path folder = fs::path(installed.GetDirectory()).lexically_normal();
    return folder.has_filename() ? folder.filename().string() : folder.parent_path().filename().string();
}

}

AtlasInstaller::AtlasInstaller(const AvailableAtlas& atlas, AtlasInstallerListener* listener,
                               std::shared_ptr<TaskProgress> progress)
    : listener(listener)
    , progress(std::move(progress))
    , atlas(atlas)
    , expected(static_cast<unsigned>(atlas.size))
{
}

AtlasInstaller::~AtlasInstaller()
{
    // Stops a running transfer so that it no longer reports to this installer.
    if (transfer)
        transfer->Cancel();
}

fs::path AtlasInstaller::Root() const
{
    return fs::path(GetAtlasesDirectory());
}

const std::string& AtlasInstaller::CheckedName() const
{
    // The name is checked before it becomes part of a file or folder path.
    if (!IsUsableAtlasFolderName(atlas.name))
        throw std::runtime_error((boost::format("Invalid atlas name: %1%") % atlas.name).str());
    return atlas.name;
}

void AtlasInstaller::StartDownload()
{
    const std::string& name = CheckedName();
    fs::path folder = Root() / "Download";
    EnsureDirectory(folder);
    // The classic locale keeps the version from being digit-grouped, giving for example "Mouse
    // 1234.zip".
    std::string fileName = (boost::format("%1% %2%.zip", std::locale::classic()) % name % atlas.version).str();
    archivePath = (folder / fileName).string();
    // A leftover archive from an earlier attempt is deleted; if it cannot be deleted, the download
    // does not start.
    if (FileExists(archivePath.c_str()) && !RemoveFile(archivePath.c_str()))
        throw std::runtime_error((boost::format("Unable to remove file at \"%1%\"") % archivePath).str());
    if (progress)
        progress->SetTickCount(100);

    try {
        archive.Open(archivePath.c_str(), std::ios::out | std::ios::binary | std::ios::trunc);
        received = 0;
        transfer = NetFile::Open(atlas.url, this, false);
    } catch (...) {
        // If opening either the file or the transfer fails, both are undone and the empty archive
        // is deleted before the error propagates.
        if (transfer)
            transfer->Cancel();
        transfer = nullptr;
        CloseQuietly(archive);
        RemoveFile(archivePath.c_str());
        throw;
    }
}

void AtlasInstaller::DataReceived(const unsigned char* data, int length)
{
    try {
        archive.Write(data, length);
    } catch (const std::exception&) {
        // Cancel also closes and deletes the partial archive before the listener hears of the
        // failure.
        Cancel();
        if (listener)
            listener->AtlasDownloadFailed(this, kWriteFailure);
        return;
    }
    received += static_cast<unsigned>(length);
    // Without a size from the server there is nothing to measure against.
    if (progress && expected > 0)
        progress->SetProgress(static_cast<float>(received) / static_cast<float>(expected) * 100.0f * 0.5f);
}

void AtlasInstaller::DownloadComplete(const unsigned char*, int)
{
    // The transfer has finished, so Cancel or the destructor must not cancel it again.
    transfer = nullptr;
    // The last buffered bytes reach the disk only here; a package cut short
    // is no download.
    try {
        archive.Close();
    } catch (const std::exception&) {
        FailDownload(kWriteFailure);
        return;
    }
    if (listener)
        listener->AtlasDownloaded(this);
}

void AtlasInstaller::DownloadFailed(const std::string& message)
{
    transfer = nullptr;
    FailDownload(message);
}

void AtlasInstaller::FailDownload(const std::string& message)
{
    CloseQuietly(archive);
    RemoveFile(archivePath.c_str());
    if (listener)
        listener->AtlasDownloadFailed(this, message);
}

bool AtlasInstaller::Cancel()
{
    if (transfer)
        transfer->Cancel();
    transfer = nullptr;
    CloseQuietly(archive);
    return RemoveFile(archivePath.c_str());
}

void AtlasInstaller::Install()
{
    const std::string& name = CheckedName();
    fs::path staging = Root() / "Download" / name;
    // Anything left from an earlier attempt under this name is cleared first.
    fs::remove_all(staging);
    fs::create_directories(staging);
    try {
        UnpackAtlasPackage(archivePath, staging, progress.get());
        int atlasId = 0;
        {
            Atlas prepared(staging.string());
            if (!prepared.PrepareDerivedFiles(nullptr))
                throw std::runtime_error((boost::format("Could not prepare the atlas files of %1%.") % name).str());
            atlasId = prepared.GetId();
        }
        MoveIntoPlace(staging, atlasId);
    } catch (...) {
        std::error_code ignored;
        // Only the staging folder is removed, so the downloaded archive remains after a failed
        // install.
        fs::remove_all(staging, ignored);
        throw;
    }
    // The archive is deleted only after the atlas is in place.
    RemoveFile(archivePath.c_str());
}

void AtlasInstaller::MoveIntoPlace(const fs::path& staging, int atlasId)
{
    fs::path installedFolder;
    fs::path previous;
    // An installed atlas with the same id, whatever its name, is the version being replaced.
    if (const Atlas* installed = AtlasSet::FindAtlas(atlasId)) {
        fs::path previousVersions = Root() / "PreviousAtlasVersions";
        EnsureDirectory(previousVersions);
        installedFolder = installed->GetDirectory();
        previous = previousVersions / PreviousVersionName(*installed);
        // Any earlier kept version with the same folder name is replaced.
        fs::remove_all(previous);
        fs::rename(installedFolder, previous);
    }
    try {
        fs::path atlases = Root() / "Atlases";
        EnsureDirectory(atlases);
        // The new atlas's folder is named after the package's atlas name, not after its
        // configuration file.
        fs::rename(staging, atlases / atlas.name);
    } catch (...) {
        // The old version goes back, so a failed install leaves the user
        // with the atlas they had.
        if (!previous.empty()) {
            std::error_code ignored;
            fs::rename(previous, installedFolder, ignored);
        }
        throw;
    }
}
