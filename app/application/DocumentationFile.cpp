/*
 * Finds a shipped file, first relative to the current folder and then beside the program, and
 * hands its full path to the URL launcher. Every miss throws before the launcher is reached.
 */
#include "app/application/DocumentationFile.h"

#include "platform/SystemFolders.h"
#include "platform/UrlLauncher.h"

#include <boost/format.hpp>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

bool IsFile(const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A status error counts as no file, and a folder is not accepted.
    return !error && fs::exists(status) && !fs::is_directory(status);
}

[[noreturn]] void Fail(const std::string& relativeName)
{
    throw std::runtime_error((boost::format("The file %1% could not be opened.") % relativeName).str());
}

fs::path FindDocumentationFile(const std::string& relativeName)
{
    // Example: when Documentation/Readme.txt is absent here but present in the program's folder P,
    // the result is P/Documentation/Readme.txt.
    if (IsFile(relativeName)) {
        std::error_code error;
        fs::path full = fs::absolute(relativeName, error);
        if (error)
            Fail(relativeName);
        return full;
    }
    const std::optional<fs::path> program = ExecutableFile();
    if (!program)
        Fail(relativeName);
    fs::path beside = program->parent_path() / relativeName;
    // The desktop's opener reports a missing file to nobody.
    if (!IsFile(beside))
        Fail(relativeName);
    return beside;
}

}

void OpenDocumentationFile(const std::string& relativeName, std::function<void()> failed)
{
    // A missing file throws here, so failed runs only for a file that exists but cannot be opened.
    GetUrlLauncher().Open(FindDocumentationFile(relativeName).string(), std::move(failed));
}
