// Base64 (the standard alphabet with "=" padding) for property-list data,
// particle descriptions' embedded pictures and anything else that carries
// bytes as text. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "stage/base/Value.h"

namespace stage {

class Base64 {
public:
    /// The padded encoding of the bytes, on one line.
    static std::string encode(const uint8_t* bytes, size_t size);
    static std::string encode(const ByteVector& bytes) { return encode(bytes.data(), bytes.size()); }

    /// Decodes `text` into `out` (replacing its content). Whitespace anywhere
    /// is skipped; the final padding may be left out. False, with `out`
    /// emptied, for a character outside the alphabet, a "=" before the end,
    /// or a length that no encoding can have.
    static bool decode(std::string_view text, ByteVector& out);
};

}  // namespace stage
