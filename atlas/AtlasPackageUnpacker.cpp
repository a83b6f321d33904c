/*
 * Unpacks a zip package into a folder in two passes. The first pass turns every entry name into a
 * checked target path and creates the targets' parent folders, so one bad name stops the job
 * before any file is written. The second pass extracts the entries one by one through a single
 * reused buffer and writes each to its target, polling for cancellation and reporting progress
 * every few entries.
 */
#include "atlas/AtlasPackageUnpacker.h"

#include "core/FileStream.h"
#include "core/Folders.h"
#include "core/LargeBuffer.h"
#include "core/TaskProgress.h"
#include "core/UserCancelledOperationException.h"
#include "core/ZipReader.h"

#include <boost/format.hpp>

#include <set>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kEntriesBetweenProgressChecks = 26;

// The entry's path relative to the unpacking folder; throws for a name that
// could reach outside it or names no file.
fs::path RelativeEntryPath(const std::string& name)
{
    // Backslashes become '/' first, so "maps\\a.raw" and "maps/a.raw" give the same path, and the
    // ".." test below also catches "..\\x".
    std::string text = name;
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    fs::path relative(text);
    bool valid = !text.empty() && text.front() != '/' && text.back() != '/' && text.find('\0') == std::string::npos;
    for (const fs::path& part : relative) {
        if (part == "..")
            valid = false;
    }
    if (!valid || relative.filename() == ".")
        throw std::runtime_error((boost::format("Invalid file name in atlas package: %1%") % name).str());
    return relative;
}

void WriteEntryFile(const fs::path& path, const unsigned char* bytes, std::uint32_t count)
{
    FileStream file(path.c_str(), std::ios::out | std::ios::binary | std::ios::trunc);
    file.Write(bytes, count);
    file.Close();
}

}

void UnpackAtlasPackage(const std::string& archivePath, const fs::path& folder, TaskProgress* progress)
{
    FileStream archive(archivePath.c_str(), std::ios::in | std::ios::binary);
    ZipReader reader(&archive);
    const std::vector<ZipEntry>& entries = reader.Entries();

    std::vector<fs::path> targets;
    std::set<fs::path> parents;
    for (const ZipEntry& entry : entries) {
        targets.push_back(folder / RelativeEntryPath(entry.name));
        parents.insert(targets.back().parent_path());
    }
    // Each distinct parent folder is created once, however many entries share it.
    for (const fs::path& parent : parents)
        EnsureDirectory(parent);

    // One buffer for all entries, on large pages: its pages are touched once,
    // not once per entry.
    LargeVector<unsigned char> buffer;
    const float count = static_cast<float>(entries.size());
    int sinceCheck = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        buffer.resize(entries[i].uncompressedSize);
        reader.ExtractEntry(entries[i], buffer.data());
        WriteEntryFile(targets[i], buffer.data(), entries[i].uncompressedSize);
        // The check first runs at i = 26 and then at 52, 78 and so on; with 100 entries the check
        // at i = 26 reports 26 / 100 × 50 = 13, because unpacking fills only 0 to 50 of the
        // progress value.
        if (progress && sinceCheck >= kEntriesBetweenProgressChecks) {
            if (progress->IsCancelled())
                throw UserCancelledOperationException();
            progress->SetProgress(static_cast<float>(i) / count * 100.0f * 0.5f);
            sinceCheck = 0;
        }
        ++sinceCheck;
    }
}
