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
//
// Every scan reads the atlases anew and drops the ones read before. The set
// owns its atlases; a window or document that keeps an atlas takes a share in
// it with ShareAtlas, and a dropped atlas with its volumes is freed once
// nobody shares it. Plain pointers from the finders are good until the next
// scan.
class AtlasSet
{
public:
    // Created and scanned on first use; a scan that throws leaves no set.
    static AtlasSet* Instance();
    // Releases the set and its own shares in the atlases.
    static void DestroyInstance();

    // A share in an atlas of the set, listed or dropped by a rescan but not
    // yet freed, for a window or document that keeps it. Null for any other
    // atlas, and when there is no set.
    static std::shared_ptr<Atlas> ShareAtlas(const Atlas* atlas);

    static Atlas* FindAtlas(int atlasId);
    static Atlas* FindAtlasByProject(const std::string& project);
    // The space of the atlas whose project it is; when that atlas lacks the
    // space or no atlas has the project, the space of the first atlas in
    // list order that files data under the project (a URL set names it).
    static AtlasSpace* FindSpace(const std::string& project, const std::string& spaceName);

    bool IsSuspended() const;
    void SetSuspended(bool suspended);
    // Rebuilds the catalogue from the atlases folder; folders that hold no
    // usable atlas are left out silently. Ends any suspension. Frees the
    // dropped atlases that nobody shares.
    void Scan();
    // Frees the atlases that rescans dropped and nobody shares any more, for
    // a program whose last window on one has closed.
    void ReleaseUnsharedAtlases();
    // 0 while suspended.
    int GetCount() const;
    // Throws std::out_of_range past the end of the list.
    Atlas* GetAtlas(unsigned index) const;

private:
    AtlasSet();

    Atlas* FindById(int atlasId) const;
    Atlas* FindByProject(const std::string& project) const;
    AtlasSpace* FindByUrlProject(const std::string& project, const std::string& spaceName) const;
    std::shared_ptr<Atlas> Share(const Atlas* atlas) const;

    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Atlas>> atlases;
    std::map<std::string, std::shared_ptr<Atlas>> byProject;
    // Atlases a rescan dropped, kept while others may share them.
    std::vector<std::shared_ptr<Atlas>> dropped;
    bool suspended = true;
};
