#include "FuzzSupport.h"

#include "core/MemoryStreamRef.h"
#include "core/ZipReader.h"

#include <string>
#include <vector>

namespace {

// Entries the reader lists may claim up to 4 GiB; larger claims than this are
// listed but not extracted, so one input cannot exhaust the driver's memory.
constexpr std::uint32_t kLargestExtraction = 1u << 20;

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryStreamRef stream(data, static_cast<std::int64_t>(size));
    RunRejectingBadInput([&] {
        ZipReader reader(&stream);
        std::vector<unsigned char> out;
        for (const ZipEntry& entry : reader.Entries()) {
            // A name that holds a zero byte cannot be asked for.
            if (entry.name.find('\0') == std::string::npos && reader.FindEntry(entry.name.c_str()) == nullptr)
                __builtin_trap();
            if (entry.uncompressedSize > kLargestExtraction)
                continue;
            out.assign(entry.uncompressedSize, 0);
            RunRejectingBadInput([&] { reader.ExtractEntry(entry, out.data()); });
        }
    });
    return 0;
}
