#include "FuzzSupport.h"

#include "atlas/AtlasConfigReader.h"

#include <boost/format/exceptions.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* path = WriteInputFile(data, size);
    RunRejectingBadInput([&] {
        // A malformed URL template is refused with the format library's own
        // exception, which the atlas set catches with every other.
        try {
            AtlasConfigReader reader(path);
        } catch (const boost::io::format_error&) {
        }
    });
    return 0;
}
