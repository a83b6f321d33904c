#include "FixtureAtlases.h"
#include "FuzzSupport.h"

#include "atlas/AvailableAtlasList.h"
#include "core/XMLParser.h"

#include <cstdlib>
#include <set>

// The server's atlas list as it arrives, in two pieces split where the first
// byte says, read against the fixture atlases so that entries meet installed
// versions. Whatever the bytes, every kept entry must be usable as a folder
// name and no atlas id may appear twice.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseFixtureAtlases();
    if (size == 0)
        return 0;
    const char* text = reinterpret_cast<const char*>(data + 1);
    int length = static_cast<int>(size - 1);
    int split = length == 0 ? 0 : data[0] % (length + 1);

    AvailableAtlasList list;
    RunRejectingBadInput([&] {
        XMLParser parser(&list);
        parser.Parse(text, split, false);
        parser.Parse(text + split, length - split, true);
    });

    std::set<int> ids;
    for (const AvailableAtlas& entry : list.Entries()) {
        if (!IsUsableAtlasFolderName(entry.name) || entry.url.empty() || entry.id == 0 || entry.version == 0
            || !ids.insert(entry.id).second)
            std::abort();
    }
    return 0;
}
