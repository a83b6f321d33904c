/*
 * Finds the program's data, atlas and user folders and caches each one in a file-level string,
 * where an empty string means not yet found. ResetFolderCaches empties all three, so the next call
 * searches again. Lookups try the working directory first, then the folder beside the executable,
 * and report failure as std::runtime_error. The file also creates or repairs directories,
 * replacing any non-directory entry that stands at the path.
 */
#include "core/Folders.h"

#include "platform/SystemFolders.h"

#include <boost/format.hpp>

#include <optional>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Each cache stays empty until its lookup succeeds.
std::string programDataDirectory;
std::string atlasesDirectory;
std::string userDataDirectory;

constexpr char kSeparator = '/';
constexpr const char* kCompanyFolder = "Orvex";
constexpr const char* kProductFolder = "Corvane 2";

// Appends '/' unless the path already ends in one, so an empty path becomes "/".
std::string WithTrailingSeparator(std::string path)
{
    if (path.empty() || path.back() != kSeparator)
        path += kSeparator;
    return path;
}

bool IsDirectory(const fs::path& path)
{
    // The error_code overload returns false for a missing or unreachable path instead of throwing.
    std::error_code error;
    return fs::is_directory(path, error);
}

std::optional<fs::path> ExecutableFolder()
{
    std::optional<fs::path> executable = ExecutableFile();
    if (!executable)
        return std::nullopt;
    return executable->parent_path();
}

std::optional<std::string> FullPathIfDirectory(const fs::path& relative)
{
    if (!IsDirectory(relative))
        return std::nullopt;
    std::error_code error;
    // A relative name resolves against the working directory. lexically_normal then removes "."
    // and ".." parts.
    fs::path full = fs::absolute(relative, error);
    if (error)
        return std::nullopt;
    return full.lexically_normal().string();
}

// The path in double quotes, with any quote or ampersand inside escaped by an
// ampersand, so the message shows exactly which path failed.
std::string QuotedPath(const fs::path& path)
{
    std::string quoted = "\"";
    for (char c : path.string()) {
        if (c == '"' || c == '&')
            quoted += '&';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

void CreateDirectories(const fs::path& path)
{
    // create_directories returns false when it created nothing, and that counts as failure here.
    // Its own filesystem errors pass on as exceptions.
    if (!fs::create_directories(path))
        throw std::runtime_error((boost::format("Could not create directory at %1%") % QuotedPath(path)).str());
}

}

const std::string& GetProgramDataDirectory()
{
    if (!programDataDirectory.empty())
        return programDataDirectory;
    std::string directory;
    if (std::optional<std::string> local = FullPathIfDirectory("Data")) {
        directory = *local;
    } else {
        std::optional<fs::path> folder = ExecutableFolder();
        if (!folder)
            throw std::runtime_error("Error finding program directory.");
        directory = (*folder / "Data").string();
    }
    // The value is cached only here, at the end, so a throw above leaves the cache empty and the
    // next call searches again.
    programDataDirectory = WithTrailingSeparator(directory);
    return programDataDirectory;
}

const std::string& GetAtlasesDirectory()
{
    if (!atlasesDirectory.empty())
        return atlasesDirectory;
    if (std::optional<std::string> local = FullPathIfDirectory("Atlases")) {
        atlasesDirectory = *local;
        return atlasesDirectory;
    }
    if (std::optional<fs::path> folder = ExecutableFolder(); folder && IsDirectory(*folder / "Atlases")) {
        atlasesDirectory = (*folder / "Atlases").string();
        return atlasesDirectory;
    }
    // As a last resort the per-user folder is built one level at a time: the company folder, then
    // the product folder inside it.
    std::optional<fs::path> localData = LocalApplicationDataFolder();
    if (!localData)
        throw std::runtime_error("Error setting up atlases directory.");
    fs::path company = *localData / kCompanyFolder;
    CreateDataDirectory(company);
    fs::path product = company / kProductFolder;
    CreateDataDirectory(product);
    atlasesDirectory = product.string();
    return atlasesDirectory;
}

const std::string& GetUserDataDirectory()
{
    // When there is no roaming folder the cache stays empty, so every later call asks the system
    // again.
    if (userDataDirectory.empty()) {
        if (std::optional<fs::path> roaming = RoamingApplicationDataFolder())
            userDataDirectory = (*roaming / kCompanyFolder / kProductFolder).string();
    }
    return userDataDirectory;
}

void CreateDataDirectory(const fs::path& path)
{
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as present. fs::status then
    // finds no directory behind it, and the link is removed and replaced by a directory.
    fs::file_status status = fs::symlink_status(path, error);
    bool created = false;
    if (status.type() == fs::file_type::not_found) {
        created = fs::create_directory(path, error) && !error;
    } else if (fs::is_directory(fs::status(path, error))) {
        created = true;
    } else if (fs::remove(path, error) && !error) {
        created = fs::create_directory(path, error) && !error;
    }
    if (!created)
        throw std::runtime_error("Could not create program data directory.");
}

void EnsureDirectory(const fs::path& path)
{
    // Unlike CreateDataDirectory, this uses the throwing overloads, so filesystem errors pass on
    // as std::filesystem::filesystem_error. It also follows links, so a link to a directory is
    // accepted.
    fs::file_status status = fs::status(path);
    if (status.type() == fs::file_type::not_found) {
        CreateDirectories(path);
    } else if (!fs::is_directory(status)) {
        if (!fs::remove(path))
            throw std::runtime_error((boost::format("Could not create directory at %1%") % QuotedPath(path)).str());
        CreateDirectories(path);
    }
}

void ResetFolderCaches()
{
    programDataDirectory.clear();
    atlasesDirectory.clear();
    userDataDirectory.clear();
}
