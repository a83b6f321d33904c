/*
 * Keeps the single catalogue of installed atlases. Scan moves the listed atlases to a dropped list
 * and frees those nobody shares. It then reads each folder under "Atlases" that has an Info.xml,
 * keeps the first atlas per id in path order, sorts by name and publishes the list and a project
 * map under the member lock. The static finders take the instance lock only to get the set, then
 * the member lock for the lookup; ShareAtlas holds the instance lock throughout, so the set cannot
 * be destroyed under it.
 */
#include "atlas/AtlasSet.h"

#include "atlas/Atlas.h"
#include "core/Folders.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Guards only the instance pointer; the catalogue itself is guarded by the member mutex.
std::mutex instanceMutex;
AtlasSet* instance = nullptr;

bool IsAtlasFolder(const fs::path& folder)
{
    std::error_code error;
    // With the error_code overloads, an unreadable or vanished entry counts as no atlas instead of
    // throwing out of the scan.
    return fs::is_directory(folder, error) && fs::is_regular_file(folder / "Info.xml", error);
}

}

AtlasSet::AtlasSet()
{
    Scan();
}

AtlasSet* AtlasSet::Instance()
{
    std::lock_guard lock(instanceMutex);
    // If the scan in the constructor throws, instance stays null and the next call builds and
    // scans again.
    if (!instance)
        instance = new AtlasSet;
    return instance;
}

void AtlasSet::DestroyInstance()
{
    std::lock_guard lock(instanceMutex);
    delete instance;
    instance = nullptr;
}

std::shared_ptr<Atlas> AtlasSet::ShareAtlas(const Atlas* atlas)
{
    std::lock_guard lock(instanceMutex);
    return instance && atlas ? instance->Share(atlas) : nullptr;
}

Atlas* AtlasSet::FindAtlas(int atlasId)
{
    return Instance()->FindById(atlasId);
}

Atlas* AtlasSet::FindAtlasByProject(const std::string& project)
{
    return Instance()->FindByProject(project);
}

AtlasSpace* AtlasSet::FindSpace(const std::string& project, const std::string& spaceName)
{
    Atlas* atlas = FindAtlasByProject(project);
    if (AtlasSpace* space = atlas ? atlas->FindSpace(spaceName) : nullptr)
        return space;
    // An atlas may file its data sets under a project of their own, which
    // names one of its URL sets but not the atlas.
    return Instance()->FindByUrlProject(project, spaceName);
}

bool AtlasSet::IsSuspended() const
{
    std::lock_guard lock(mutex);
    return suspended;
}

void AtlasSet::SetSuspended(bool value)
{
    std::lock_guard lock(mutex);
    suspended = value;
}

void AtlasSet::Scan()
{
    {
        std::lock_guard lock(mutex);
        // Listed atlases move to dropped instead of being freed, since windows may hold shares;
        // byProject is cleared too, so its copies no longer count as shares when
        // ReleaseUnsharedAtlases checks use counts.
        dropped.insert(dropped.end(), atlases.begin(), atlases.end());
        atlases.clear();
        byProject.clear();
    }
    ReleaseUnsharedAtlases();

    fs::path folder = fs::path(GetAtlasesDirectory()) / "Atlases";
    EnsureDirectory(folder);
    // Sorted, so that which of two folders with one atlas id wins does not
    // depend on the order the file system lists them in.
    std::vector<fs::path> entries;
    // A failing directory_iterator throws out of Scan, leaving the catalogue empty.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());

    std::vector<std::shared_ptr<Atlas>> found;
    std::map<std::string, std::shared_ptr<Atlas>> foundByProject;
    for (const fs::path& entry : entries) {
        if (!IsAtlasFolder(entry))
            continue;
        try {
            auto atlas = std::make_shared<Atlas>(entry.string());
            // With the paths sorted, folders "a" and "b" that both hold id 5 keep only the atlas
            // from "a".
            bool duplicate = std::any_of(found.begin(), found.end(), [&](const std::shared_ptr<Atlas>& other) {
                return other->GetId() == atlas->GetId();
            });
            if (duplicate)
                continue;
            found.push_back(atlas);
            // When two atlases of different ids share a project, the one from the later path takes
            // the project entry.
            foundByProject[atlas->GetProject()] = atlas;
        } catch (...) {
            // An atlas that cannot be used is left out of the catalogue.
        }
    }
    std::sort(found.begin(), found.end(),
              [](const std::shared_ptr<Atlas>& a, const std::shared_ptr<Atlas>& b) { return a->GetName() < b->GetName(); });

    // Published in one step under the lock; until here the finders see an empty list.
    std::lock_guard lock(mutex);
    atlases = std::move(found);
    byProject = std::move(foundByProject);
    suspended = false;
}

void AtlasSet::ReleaseUnsharedAtlases()
{
    std::vector<std::shared_ptr<Atlas>> unshared;
    {
        std::lock_guard lock(mutex);
        // Shares are taken only under the lock, so a count of one stays one.
        auto firstUnshared = std::partition(dropped.begin(), dropped.end(), [](const std::shared_ptr<Atlas>& atlas) {
            // A count above one means someone outside the dropped list holds a share.
            return atlas.use_count() > 1;
        });
        std::move(firstUnshared, dropped.end(), std::back_inserter(unshared));
        dropped.erase(firstUnshared, dropped.end());
    }
    // Freed outside the lock: an atlas with its volumes takes a while to go.
}

int AtlasSet::GetCount() const
{
    std::lock_guard lock(mutex);
    return suspended ? 0 : static_cast<int>(atlases.size());
}

Atlas* AtlasSet::GetAtlas(unsigned index) const
{
    std::lock_guard lock(mutex);
    // The check ignores suspension, so GetAtlas still works while GetCount reports 0.
    if (index >= atlases.size())
        throw std::out_of_range("invalid vector<T> subscript");
    return atlases[index].get();
}

Atlas* AtlasSet::FindById(int atlasId) const
{
    std::lock_guard lock(mutex);
    for (const std::shared_ptr<Atlas>& atlas : atlases) {
        if (atlas->GetId() == atlasId)
            return atlas.get();
    }
    return nullptr;
}

Atlas* AtlasSet::FindByProject(const std::string& project) const
{
    std::lock_guard lock(mutex);
    auto found = byProject.find(project);
    return found == byProject.end() ? nullptr : found->second.get();
}

AtlasSpace* AtlasSet::FindByUrlProject(const std::string& project, const std::string& spaceName) const
{
    std::lock_guard lock(mutex);
    for (const std::shared_ptr<Atlas>& atlas : atlases) {
        if (!atlas->HasUrls(project))
            continue;
        if (AtlasSpace* space = atlas->FindSpace(spaceName))
            return space;
    }
    return nullptr;
}

std::shared_ptr<Atlas> AtlasSet::Share(const Atlas* atlas) const
{
    std::lock_guard lock(mutex);
    // Dropped atlases are searched too, so a window can still take a share in an atlas that a
    // rescan just replaced.
    for (const auto* list : {&atlases, &dropped}) {
        auto found = std::find_if(list->begin(), list->end(),
                                  [&](const std::shared_ptr<Atlas>& held) { return held.get() == atlas; });
        if (found != list->end())
            return *found;
    }
    return nullptr;
}
