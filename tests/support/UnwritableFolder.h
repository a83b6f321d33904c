#pragma once

#include <fcntl.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>

// A folder of the test's own that cannot be written while the object lives:
// mode 555, as a user may set it. The super-user writes in any folder
// whatever its mode, so a test run as the super-user meanwhile reaches files
// on the calling thread under the file-system identity of an ordinary user,
// and the system refuses the writes as it refuses them to that user. The
// folder's parents are opened and its files given to be read by that user.
class ScopedUnwritableFolder
{
public:
    explicit ScopedUnwritableFolder(const std::filesystem::path& folder) : folder(folder)
    {
        namespace fs = std::filesystem;
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                                    | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        if (::geteuid() == 0) {
            constexpr fs::perms readable = fs::perms::others_read | fs::perms::others_exec;
            const fs::path temporary = fs::temp_directory_path();
            for (fs::path parent = folder.parent_path(); parent != temporary && parent != parent.parent_path();
                 parent = parent.parent_path())
                fs::permissions(parent, readable, fs::perm_options::add);
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                fs::permissions(entry.path(), fs::perms::others_read, fs::perm_options::add);
            ::setfsgid(kOrdinaryUser);
            ::setfsuid(kOrdinaryUser);
        }
    }

    ~ScopedUnwritableFolder()
    {
        if (::geteuid() == 0) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
        std::error_code ignored;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                     ignored);
    }

    ScopedUnwritableFolder(const ScopedUnwritableFolder&) = delete;
    ScopedUnwritableFolder& operator=(const ScopedUnwritableFolder&) = delete;

    // Whether no file can indeed be made in the folder: a super-user that
    // may take no other identity writes anywhere.
    bool Holds() const
    {
        const std::filesystem::path probe = folder / ".probe";
        const int descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor < 0)
            return true;
        ::close(descriptor);
        ::unlink(probe.c_str());
        return false;
    }

private:
    // The user "nobody".
    static constexpr uid_t kOrdinaryUser = 65534;

    std::filesystem::path folder;
};
