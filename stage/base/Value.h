// A tree of plain values, the in-memory form of property lists: null,
// boolean, integer, real, string, data, date, array and dictionary. Values
// copy deeply. Dictionaries keep their keys in insertion order and find them
// through an index. Conversions between scalar kinds never fail: a value of
// another kind converts the way property-list readers expect (a string "12"
// reads as 12, a missing value as 0, false or "").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace stage {

class Value;
class ValueMap;
using ValueVector = std::vector<Value>;
using ByteVector = std::vector<uint8_t>;

class Value {
public:
    enum class Type { kNull, kBoolean, kInteger, kReal, kString, kData, kDate, kArray, kDictionary };

    static const Value Null;

    Value();
    Value(bool v);          // NOLINT: implicit by design
    Value(int v);           // NOLINT
    Value(long v);          // NOLINT
    Value(long long v);     // NOLINT
    Value(unsigned int v);  // NOLINT
    Value(float v);         // NOLINT
    Value(double v);        // NOLINT
    Value(const char* v);   // NOLINT
    Value(std::string v);   // NOLINT
    Value(ValueVector v);   // NOLINT
    Value(ValueMap v);      // NOLINT
    /// Binary data (a property list's <data>).
    static Value data(ByteVector bytes);
    /// A point in time in seconds since 1970-01-01 UTC (a property list's <date>).
    static Value date(double secondsSince1970);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::kNull; }

    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    const ByteVector& asData() const;
    double asDate() const;

    /// The array or dictionary held, or an empty one for other kinds. The
    /// mutable forms turn a null value into an empty array or dictionary.
    const ValueVector& asValueVector() const;
    ValueVector& asValueVector();
    const ValueMap& asValueMap() const;
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    void reset();
    void copyFrom(const Value& other);

    Type type_ = Type::kNull;
    union {
        bool boolean_;
        int64_t integer_;
        double real_;
    };
    std::string string_;
    ByteVector data_;
    std::unique_ptr<ValueVector> array_;
    std::unique_ptr<ValueMap> map_;
};

class ValueMap {
public:
    using Entry = std::pair<std::string, Value>;
    using const_iterator = std::vector<Entry>::const_iterator;
    using iterator = std::vector<Entry>::iterator;

    ValueMap() = default;
    ValueMap(std::initializer_list<Entry> entries);

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool contains(const std::string& key) const { return index_.count(key) != 0; }
    /// The value for a key, or null when absent.
    const Value* find(const std::string& key) const;
    Value* find(const std::string& key);
    /// The value for a key, or Value::Null.
    const Value& at(const std::string& key) const;
    /// The value for a key, inserted as null at the end when absent.
    Value& operator[](const std::string& key);
    void set(const std::string& key, Value value) { (*this)[key] = std::move(value); }
    void erase(const std::string& key);
    void clear();
    std::vector<std::string> keys() const;

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }

    bool operator==(const ValueMap& other) const { return entries_ == other.entries_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace stage
