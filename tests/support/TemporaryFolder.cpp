/*
 * Creates a uniquely named folder under the system temporary folder, writes files below it and
 * removes it with all its contents on destruction; ReadWholeFile returns a file's bytes unchanged.
 */
#include "support/TemporaryFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp fills in the trailing six X's in place, so the pattern must stay a writable string
    // ending in them.
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("Could not create a temporary folder.");
    path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code error;
    // Owner rights are restored first so a folder a test left read-only can still be emptied; the
    // error code keeps the destructor from throwing.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path, error);
}

std::filesystem::path TemporaryFolder::Write(const std::filesystem::path& relative, const std::string& content) const
{
    std::filesystem::path file = path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary);
    stream << content;
    // Checked after writing, so a failed open or write both throw.
    if (!stream)
        throw std::runtime_error("Could not write " + file.string());
    return file;
}

std::string ReadWholeFile(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}
