// Reading the values of the hand configuration: every value is taken as
// text through the engine's string conversion, and an absent key reads as
// the empty string (so as 0, false or 0.0). Shared by the record readers.
#pragma once

#include <cstdlib>
#include <string>

#include "stage/base/String.h"
#include "stage/base/Value.h"

namespace model_config {

inline std::string text(const stage::ValueMap& dictionary, const char* key) {
    const stage::Value* value = dictionary.find(key);
    return value ? value->asString() : std::string();
}

inline int integer(const stage::ValueMap& dictionary, const char* key) {
    return std::atoi(text(dictionary, key).c_str());
}

inline float real(const stage::ValueMap& dictionary, const char* key) {
    return static_cast<float>(std::atof(text(dictionary, key).c_str()));
}

inline stage::String* string(const stage::ValueMap& dictionary, const char* key) {
    return stage::String::create(text(dictionary, key));
}

/// Retains `next`, releases what `slot` held; nothing when they are the same.
inline void assign(stage::String*& slot, stage::String* next) {
    if (slot == next) return;
    if (next) next->retain();
    if (slot) slot->release();
    slot = next;
}

}  // namespace model_config
