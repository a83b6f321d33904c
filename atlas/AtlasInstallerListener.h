#pragma once

#include <string>

class AtlasInstaller;

// Told on the GUI thread how an installer's download ended. The listener may
// destroy the installer inside either call.
class AtlasInstallerListener
{
public:
    virtual ~AtlasInstallerListener() = default;
    // The package is complete and closed.
    virtual void AtlasDownloaded(AtlasInstaller* installer) = 0;
    // The partial package has been deleted.
    virtual void AtlasDownloadFailed(AtlasInstaller* installer, const std::string& message) = 0;
};
