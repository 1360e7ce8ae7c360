// Feeds arbitrary text to the base64 decoder; whatever it accepts must
// encode to a text that decodes to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "stage/services/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    stage::ByteVector decoded;
    if (!stage::Base64::decode(std::string_view(reinterpret_cast<const char*>(data), size), decoded))
        return 0;
    stage::ByteVector again;
    if (!stage::Base64::decode(stage::Base64::encode(decoded), again) || again != decoded) std::abort();
    return 0;
}
