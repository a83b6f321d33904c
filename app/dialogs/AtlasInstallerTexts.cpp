/*
 * Builds the installer dialog's strings with boost::format, which fills placeholders in order.
 * Each function maps its inputs to one line of text, and several choose a short or a long pattern
 * depending on whether a message or flag is present.
 */
#include "app/dialogs/AtlasInstallerTexts.h"

#include "atlas/AvailableAtlas.h"

#include <boost/format.hpp>

#include <locale>

namespace atlas_installer {

namespace {

// Fills a pattern holding exactly one placeholder; boost::format throws at str() if the
// placeholders and values don't match in count.
std::string WithValue(const char* pattern, const std::string& value)
{
    return (boost::format(pattern) % value).str();
}

}

std::string AtlasRowText(const AvailableAtlas& atlas)
{
    // Sizes print with a full stop whatever locale the window system chose.
    std::string size =
        (boost::format("%.04g MB", std::locale::classic()) % (static_cast<double>(atlas.size) / 1024.0 / 1024.0)).str();
    // A 1,572,864-byte atlas gives "1.5 MB"; the last field adds the installed note only for
    // atlases that are not installable.
    return (boost::format("%1% (%2%) - %3% %4%") % atlas.name % size % atlas.datePublished %
            (atlas.installable ? "" : " (Already installed)"))
        .str();
}

std::string UpdatesAvailableText(const std::string& server)
{
    return WithValue("Atlas updates are available from %1%", server);
}

std::string SelectAtlasesText(const std::string& server)
{
    return WithValue("Select atlases to install from %1%", server);
}

std::string ListFailureText(const std::string& server, const std::string& message)
{
    // An empty message drops the second sentence, so no lone full stop is left.
    if (message.empty())
        return WithValue("Could not retrieve atlas list from %1%.", server);
    return (boost::format("Could not retrieve atlas list from %1%. %2%.") % server % message).str();
}

std::string DownloadingText(const std::string& atlasName)
{
    return WithValue("Downloading %1%", atlasName);
}

std::string InstallingText(const std::string& atlasName)
{
    return WithValue("Installing %1%", atlasName);
}

std::string InstallFailureMessage(bool cancelled, const std::string& errorText)
{
    // Cancelling outranks any error text the worker left.
    if (cancelled)
        return kCancelled;
    if (!errorText.empty())
        return WithValue("Atlas installation failed: %1%", errorText);
    return "Atlas installation failed";
}

std::string RetryText(const std::string& message)
{
    if (message.empty())
        return "Atlas installation failed. Click Install to retry.";
    return WithValue("%1%. Click Install to retry.", message);
}

}
