/*
 * Builds compact JSON by appending to one string, while a stack of open levels decides where
 * commas go. Values and opening brackets first pass through beforeValue; inside an object, key
 * must precede each value and writes the comma itself. Asserts check this order: one top-level
 * value, a name before each member value, and closings that match the innermost opening.
 */
#include "framework/loading/JsonWriter.h"

#include <charconv>
#include <cmath>

#include "stage/base/Macros.h"

namespace kp {

void JsonWriter::beforeValue() {
    if (open.empty()) {
        STAGE_ASSERT(out.empty(), "JsonWriter: a second value at the top level");
        return;
    }
    Level& level = open.back();
    // key has already written the comma and colon, so a member's value only uses up the pending
    // name.
    if (level.isObject) {
        STAGE_ASSERT(level.keyPending, "JsonWriter: a value without a member name");
        level.keyPending = false;
        return;
    }
    if (!level.empty) out += ',';
    level.empty = false;
}

JsonWriter& JsonWriter::beginObject() {
    // Must run before the push, so that the comma or pending name is settled on the parent level.
    beforeValue();
    out += '{';
    open.push_back(Level{true, true, false});
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    // A pending key here would leave a name without its value.
    STAGE_ASSERT(!open.empty() && open.back().isObject && !open.back().keyPending,
                 "JsonWriter: endObject without an open object");
    open.pop_back();
    out += '}';
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    beforeValue();
    out += '[';
    open.push_back(Level{false, true, false});
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    STAGE_ASSERT(!open.empty() && !open.back().isObject, "JsonWriter: endArray without an open array");
    open.pop_back();
    out += ']';
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    STAGE_ASSERT(!open.empty() && open.back().isObject && !open.back().keyPending,
                 "JsonWriter: a member name outside an object");
    Level& level = open.back();
    if (!level.empty) out += ',';
    level.empty = false;
    level.keyPending = true;
    writeString(name);
    out += ':';
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    beforeValue();
    writeString(text);
    return *this;
}

JsonWriter& JsonWriter::value(int64_t number) {
    beforeValue();
    out += std::to_string(number);
    return *this;
}

// Kept apart from double so that 0.1f is written as 0.1; widened first, it would come out as
// 0.10000000149011612.
JsonWriter& JsonWriter::value(float number) {
    writeNumber(number);
    return *this;
}

JsonWriter& JsonWriter::value(double number) {
    writeNumber(number);
    return *this;
}

template <typename Number>
void JsonWriter::writeNumber(Number number) {
    beforeValue();
    // JSON has no NaN or infinity, so these become 0.
    if (!std::isfinite(number)) number = 0;
    // The shortest text that reads back to the same value.
    char buffer[40];
    // The shortest form of a double takes at most 24 characters, so the buffer suffices. to_chars
    // adds no terminating zero, hence the append up to result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, result.ptr);
}

JsonWriter& JsonWriter::value(bool flag) {
    beforeValue();
    out += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::nullValue() {
    beforeValue();
    out += "null";
    return *this;
}

void JsonWriter::writeString(std::string_view text) {
    static const char* const kHex = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for control characters below
        // and pass through unchanged.
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 15];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace kp
