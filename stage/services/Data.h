// A whole file's bytes as one value. The bytes are followed by a zero byte
// one past the end (not counted in getSize), so text parsers can read the
// buffer as a C string. A null Data (no file) differs from an empty file.
// A plain value type: copy, move and hand it to any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "stage/base/Value.h"

namespace stage {

class Data {
public:
    /// A null value: no bytes at all.
    Data() = default;
    /// Takes the bytes and appends the terminating zero.
    static Data fromBytes(ByteVector bytes);
    static Data fromBytes(const void* bytes, size_t size);

    bool isNull() const { return storage_.empty(); }
    /// The bytes (followed by a zero byte), or null for a null value.
    const uint8_t* getBytes() const { return storage_.empty() ? nullptr : storage_.data(); }
    /// The number of bytes, without the terminating zero.
    size_t getSize() const { return storage_.empty() ? 0 : storage_.size() - 1; }
    /// The bytes as text (without the terminating zero).
    std::string_view getText() const;

private:
    ByteVector storage_;
};

}  // namespace stage
