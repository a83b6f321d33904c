#pragma once

#include <filesystem>
#include <string>

// The folder into which tests/fixtures/make_atlas_packages.py wrote `part`
// ("archives", "installed" or "packages"), this process's own copy; see the
// script for what each part holds.
const std::filesystem::path& AtlasPackageFixtures(const std::string& part);

// Limits the size of every file the process writes, so that writes fail as
// on a full disk; the limit goes with the object.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(std::uintmax_t bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    unsigned long previousSoft;
    unsigned long previousHard;
    void (*previousHandler)(int);
};
