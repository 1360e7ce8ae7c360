/*
 * Builds Data so that the storage holds at least the terminating zero, which keeps an empty file
 * distinct from the null value's empty storage.
 */
#include "stage/services/Data.h"

#include <cstring>

namespace stage {

Data Data::fromBytes(ByteVector bytes) {
    Data d;
    d.storage_ = std::move(bytes);
    d.storage_.push_back(0);
    return d;
}

Data Data::fromBytes(const void* bytes, size_t size) {
    Data d;
    d.storage_.resize(size + 1);
    // memcpy must not be given a null source, even for zero bytes.
    if (size > 0) std::memcpy(d.storage_.data(), bytes, size);
    d.storage_[size] = 0;
    return d;
}

std::string_view Data::getText() const {
    return std::string_view(reinterpret_cast<const char*>(getBytes()), getSize());
}

}  // namespace stage
