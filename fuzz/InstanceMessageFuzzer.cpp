#include "FuzzSupport.h"

#include "platform/InstanceMessage.h"

#include <cstdlib>
#include <cstring>

// One message of a later start as the first instance reads it from its
// socket: the header first, then exactly the text it announces. Whatever
// the bytes, a message that is taken encodes back to the same bytes (but
// for the odd byte of an odd length).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kInstanceMessageHeaderSize)
        return 0;
    std::optional<std::uint32_t> announced = InstanceMessageTextBytes(data);
    std::optional<InstanceMessage> message = DecodeInstanceMessage(data, size);
    if (!message)
        return 0;
    if (!announced || *announced != size - kInstanceMessageHeaderSize)
        std::abort();
    std::string encoded = EncodeInstanceMessage(*message);
    std::size_t textBytes = *announced & ~std::uint32_t{1};
    if (encoded.size() != kInstanceMessageHeaderSize + textBytes || std::memcmp(encoded.data(), data, 8) != 0 ||
        std::memcmp(encoded.data() + kInstanceMessageHeaderSize, data + kInstanceMessageHeaderSize, textBytes) != 0)
        std::abort();
    return 0;
}
