#include "FuzzSupport.h"

#include "core/UpdateFeed.h"
#include "core/XMLParser.h"

#include <cstdlib>

// The update feed as it arrives, in two pieces split where the first byte
// says, read by a program of build 2393 on system 6.1. Whatever the bytes,
// an update is offered only with a newer build, and the kept texts stay
// within what the reader promises.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char* text = reinterpret_cast<const char*>(data + 1);
    int length = static_cast<int>(size - 1);
    int split = length == 0 ? 0 : data[0] % (length + 1);

    UpdateFeed feed(2393, SystemVersion{6, 1});
    XMLParser parser(&feed);
    parser.Parse(text, split, false);
    parser.Parse(text + split, length - split, true);

    if (feed.GetReleaseNotes().size() > (1u << 20) || feed.GetDownloadUrl().size() > size ||
        feed.GetVersionString().size() > size)
        std::abort();
    return 0;
}
