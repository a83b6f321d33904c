#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class Atlas;
class AtlasSpace;

// The process-wide catalogue of installed atlases: one per numeric atlas id,
// sorted by name, found by position, id, project or project and space. The
// installer suspends it while atlases are installed, and its worker rescans
// it, so the catalogue is guarded by a lock.
class AtlasSet
{
public:
    // Created and scanned on first use; a scan that throws leaves no set.
    static AtlasSet* Instance();
    // Releases the set and every atlas it ever held.
    static void DestroyInstance();

    static Atlas* FindAtlas(int atlasId);
    static Atlas* FindAtlasByProject(const std::string& project);
    static AtlasSpace* FindSpace(const std::string& project, const std::string& spaceName);

    bool IsSuspended() const;
    void SetSuspended(bool suspended);
    // Rebuilds the catalogue from the atlases folder; folders that hold no
    // usable atlas are left out silently. Ends any suspension.
    void Scan();
    // 0 while suspended.
    int GetCount() const;
    // Throws std::out_of_range past the end of the list.
    Atlas* GetAtlas(unsigned index) const;

private:
    AtlasSet();

    Atlas* FindById(int atlasId) const;
    Atlas* FindByProject(const std::string& project) const;

    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Atlas>> atlases;
    std::map<std::string, std::shared_ptr<Atlas>> byProject;
    // Atlases a rescan dropped: windows may still hold plain pointers to
    // them, so they live until the set is destroyed.
    std::vector<std::shared_ptr<Atlas>> released;
    bool suspended = true;
};
