#include "FixtureAtlases.h"
#include "FuzzSupport.h"

#include "atlas/Atlas.h"
#include "data/Bookmark.h"
#include "data/BookmarksReader.h"

#include <vector>

namespace {

// Keeps what it is handed, as the window's tree does, so that every copy of
// a bookmark is made and freed.
class KeepingAdapter : public BookmarksIOAdapter
{
public:
    Handle AddGroup(const char*, bool, Handle) override
    {
        ++groups;
        return reinterpret_cast<Handle>(groups);
    }

    Handle AddBookmark(const Bookmark& bookmark, Handle) override
    {
        bookmarks.push_back(bookmark);
        return nullptr;
    }

private:
    std::size_t groups = 0;
    std::vector<Bookmark> bookmarks;
};

}

// Structure ids resolve against the demo atlas's ontology.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const BrainOntology* ontology = FixtureAtlas("DEMO")->GetOntology();
    const char* path = WriteInputFile(data, size);
    RunRejectingBadInput([&] {
        KeepingAdapter adapter;
        BookmarksReader reader(path, &adapter, ontology);
    });
    return 0;
}
