// kp::JsonWriter: the counterpart of the document reader (Json.h). It builds
// compact JSON text member by member into a string: objects, arrays,
// strings (escaped, UTF-8 passed through), integers, booleans, null, and
// floating-point numbers in the shortest form that reads back to the same
// value (non-finite numbers are written as 0, which JSON has no word for).
// Misuse (a value where a member name is due, an unbalanced end) is a bug and
// asserts. One writer per thread; any thread may use its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kp {

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    /// The name of the next member of the open object.
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return text ? value(std::string_view(text)) : nullValue(); }
    JsonWriter& value(int64_t number);
    JsonWriter& value(int number) { return value(static_cast<int64_t>(number)); }
    JsonWriter& value(float number);
    JsonWriter& value(double number);
    JsonWriter& value(bool flag);
    JsonWriter& nullValue();

    /// The text so far; complete once every object and array is ended.
    const std::string& text() const { return out; }
    bool isComplete() const { return open.empty() && !out.empty(); }

private:
    void beforeValue();
    void writeString(std::string_view text);
    template <typename Number>
    void writeNumber(Number number);

    struct Level {
        bool isObject = false;
        bool empty = true;
        bool keyPending = false;
    };
    std::string out;
    std::vector<Level> open;
};

}  // namespace kp
