#include "FixtureAtlases.h"
#include "FuzzSupport.h"

#include "data/GeneExpression.h"
#include "data/GeneQuery.h"
#include "data/PagedGeneList.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Hears the page end; the list itself is the query's result list.
class PageEnd : public GeneQueryCompletionListener
{
public:
    void OnQueryReceiving(GeneQuery*) override {}
    void OnQueryComplete(GeneQuery*) override { ++ends; }
    void OnQueryFailed(GeneQuery*, const std::string&) override {}
    int ends = 0;
};

}

// A search answer as it arrives, in 4 KiB chunks and a last piece split
// where the first byte says, read into a result list of the two-space
// fixture atlas. The list's project names no URL set, so no page is ever
// requested. Whatever the bytes, the page ends once, every entry has a
// space, and the list stays within its bound.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseFixtureAtlases();
    if (size == 0)
        return 0;
    const auto* text = data + 1;
    std::size_t length = size - 1;
    std::size_t split = length == 0 ? 0 : data[0] % (length + 1);

    PagedGeneList list(10);
    list.SearchByText(FixtureAtlas("TWIN"), "NONE", "", "");
    PageEnd listener;
    GeneQuery query(&list, &listener);
    query.StartTextSearch(FixtureAtlas("TWIN"), "");
    for (std::size_t offset = 0; offset < split; offset += 4096)
        query.DataReceived(text + offset, static_cast<int>(std::min<std::size_t>(4096, split - offset)));
    query.DataReceived(text + split, static_cast<int>(length - split));
    query.DownloadComplete(nullptr, 0);

    if (listener.ends != 1 || list.GetGeneCount() > 10000000 + static_cast<int>(length))
        std::abort();
    for (int row = 0; row < list.GetGeneCount(); ++row) {
        GeneExpression* entry = list.GetGene(row);
        if (entry && !entry->GetSpace(0))
            std::abort();
    }
    return 0;
}
