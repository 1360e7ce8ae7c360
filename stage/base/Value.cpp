/*
 * Stores one value as a type tag plus the storage that tag selects: a union for booleans, numbers
 * and dates, a string, bytes, or a heap-allocated array or dictionary. Readers switch on the tag
 * and convert or fall back to a default, while the mutable container accessors may change the tag.
 * array_ is set while the tag is kArray and map_ while it is kDictionary; construction, copying,
 * moving and reset() keep the two in step. ValueMap pairs a vector of entries in insertion order
 * with an index from key to position, and insertion and removal must update both.
 */
#include "stage/base/Value.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace stage {

namespace {
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const ByteVector kEmptyData;

// Seventeen significant digits are enough to read any finite double back, but 0.1 would print as
// 0.10000000000000001; the loop stops at "0.1" with one digit. Fewest digits can mean exponent
// form: 100.0 gives "1e+02". NaN equals nothing, so it falls through to the 17-digit buffer.
std::string formatReal(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    // Shorten to the fewest digits that read back to the same double.
    for (int precision = 1; precision < 17; ++precision) {
        char shorter[64];
        std::snprintf(shorter, sizeof shorter, "%.*g", precision, v);
        if (std::strtod(shorter, nullptr) == v) {
            return shorter;
        }
    }
    return buffer;
}
}  // namespace

const Value Value::Null;

Value::Value() : integer_(0) {}
Value::Value(bool v) : type_(Type::kBoolean), boolean_(v) {}
Value::Value(int v) : type_(Type::kInteger), integer_(v) {}
Value::Value(long v) : type_(Type::kInteger), integer_(v) {}
Value::Value(long long v) : type_(Type::kInteger), integer_(v) {}
Value::Value(unsigned int v) : type_(Type::kInteger), integer_(v) {}
Value::Value(float v) : type_(Type::kReal), real_(v) {}
Value::Value(double v) : type_(Type::kReal), real_(v) {}
// A null pointer gives an empty string, not a null value.
Value::Value(const char* v) : type_(Type::kString), integer_(0), string_(v ? v : "") {}
Value::Value(std::string v) : type_(Type::kString), integer_(0), string_(std::move(v)) {}
Value::Value(ValueVector v)
    : type_(Type::kArray), integer_(0), array_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v)
    : type_(Type::kDictionary), integer_(0), map_(std::make_unique<ValueMap>(std::move(v))) {}

Value Value::data(ByteVector bytes) {
    Value v;
    v.type_ = Type::kData;
    v.data_ = std::move(bytes);
    return v;
}

Value Value::unsignedInteger(uint64_t v) {
    Value value;
    value.type_ = Type::kInteger;
    value.integer_ = static_cast<int64_t>(v);
    // Only values above INT64_MAX carry the flag, so 5 built here equals Value(5). 2^63 is stored
    // with the bits of INT64_MIN, and the flag tells readers to cast it back.
    value.unsigned_ = v > static_cast<uint64_t>(INT64_MAX);
    return value;
}

Value Value::date(double secondsSince1970) {
    Value v;
    v.type_ = Type::kDate;
    v.real_ = secondsSince1970;
    return v;
}

Value::Value(const Value& other) : integer_(0) { copyFrom(other); }

Value::Value(Value&& other) noexcept
    : type_(other.type_),
      integer_(other.integer_),
      unsigned_(other.unsigned_),
      string_(std::move(other.string_)),
      data_(std::move(other.data_)),
      array_(std::move(other.array_)),
      map_(std::move(other.map_)) {
    // The containers have been moved out, so the tag must go back to null; a kArray tag with no
    // array_ would make the mutable asValueVector() dereference null.
    other.type_ = Type::kNull;
    other.integer_ = 0;
    other.unsigned_ = false;
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copying first lets a value be assigned from its own descendant, as in v =
        // v.asValueVector()[0]: the copy is finished before the old array is freed.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        type_ = other.type_;
        integer_ = other.integer_;
        unsigned_ = other.unsigned_;
        string_ = std::move(other.string_);
        data_ = std::move(other.data_);
        array_ = std::move(other.array_);
        map_ = std::move(other.map_);
        other.type_ = Type::kNull;
        other.integer_ = 0;
        other.unsigned_ = false;
    }
    return *this;
}

Value::~Value() = default;

void Value::reset() {
    type_ = Type::kNull;
    integer_ = 0;
    unsigned_ = false;
    string_.clear();
    data_.clear();
    array_.reset();
    map_.reset();
}

void Value::copyFrom(const Value& other) {
    reset();
    type_ = other.type_;
    // integer_ is as wide as the union's largest member, so this also carries a boolean, real or
    // date.
    integer_ = other.integer_;
    unsigned_ = other.unsigned_;
    string_ = other.string_;
    data_ = other.data_;
    // Copying the vector copies each element through this same method, so the two trees share no
    // storage.
    if (other.array_) array_ = std::make_unique<ValueVector>(*other.array_);
    if (other.map_) map_ = std::make_unique<ValueMap>(*other.map_);
}

bool Value::asBool() const {
    switch (type_) {
        case Type::kBoolean:
            return boolean_;
        case Type::kInteger:
            return integer_ != 0;
        case Type::kReal:
            return real_ != 0.0;
        case Type::kString:
            // The match is exact: "NO" is false, but "no", "False" and "0.0" are true.
            return !(string_.empty() || string_ == "0" || string_ == "false" || string_ == "NO");
        default:
            return false;
    }
}

int64_t Value::asInt64() const {
    switch (type_) {
        case Type::kBoolean:
            return boolean_ ? 1 : 0;
        case Type::kInteger:
            return unsigned_ ? INT64_MAX : integer_;
        case Type::kReal:
            // Out-of-range reals saturate (a plain conversion would be undefined).
            if (!std::isfinite(real_)) return 0;
            // The literal rounds to 2^63 as a double, the first value too large for int64_t, so
            // the test needs >= and the cast below sees only values that fit.
            if (real_ >= 9223372036854775807.0) return INT64_MAX;
            if (real_ <= -9223372036854775808.0) return INT64_MIN;
            return static_cast<int64_t>(real_);
        case Type::kString:
            // Reads leading digits and stops: "12abc" gives 12, "1.9" gives 1 and "abc" gives 0.
            return std::strtoll(string_.c_str(), nullptr, 10);
        default:
            return 0;
    }
}

int Value::asInt() const { return static_cast<int>(asInt64()); }

uint64_t Value::asUint64() const {
    // Flagged integers must skip asInt64(), which would cap them at INT64_MAX. Other values go
    // through it, and negative results become 0.
    if (type_ == Type::kInteger && unsigned_) return static_cast<uint64_t>(integer_);
    const int64_t v = asInt64();
    return v < 0 ? 0 : static_cast<uint64_t>(v);
}

double Value::asDouble() const {
    switch (type_) {
        case Type::kBoolean:
            return boolean_ ? 1.0 : 0.0;
        case Type::kInteger:
            return unsigned_ ? static_cast<double>(static_cast<uint64_t>(integer_))
                             : static_cast<double>(integer_);
        case Type::kReal:
        case Type::kDate:
            return real_;
        case Type::kString:
            return std::strtod(string_.c_str(), nullptr);
        default:
            return 0.0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

std::string Value::asString() const {
    switch (type_) {
        case Type::kBoolean:
            return boolean_ ? "true" : "false";
        case Type::kInteger:
            return unsigned_ ? std::to_string(static_cast<uint64_t>(integer_)) : std::to_string(integer_);
        case Type::kReal:
            return formatReal(real_);
        case Type::kString:
            return string_;
        default:
            return std::string();
    }
}

const ByteVector& Value::asData() const { return type_ == Type::kData ? data_ : kEmptyData; }

double Value::asDate() const { return type_ == Type::kDate ? real_ : 0.0; }

const ValueVector& Value::asValueVector() const { return array_ ? *array_ : kEmptyVector; }

ValueVector& Value::asValueVector() {
    // A value of any other kind, not just null, loses its contents here and becomes an empty
    // array.
    if (type_ != Type::kArray) {
        reset();
        type_ = Type::kArray;
        array_ = std::make_unique<ValueVector>();
    }
    return *array_;
}

const ValueMap& Value::asValueMap() const { return map_ ? *map_ : kEmptyMap; }

ValueMap& Value::asValueMap() {
    if (type_ != Type::kDictionary) {
        reset();
        type_ = Type::kDictionary;
        map_ = std::make_unique<ValueMap>();
    }
    return *map_;
}

bool Value::operator==(const Value& other) const {
    // Nothing is converted for a comparison: Value(1) and Value(1.0) differ.
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::kNull:
            return true;
        case Type::kBoolean:
            return boolean_ == other.boolean_;
        case Type::kInteger:
            return integer_ == other.integer_ && unsigned_ == other.unsigned_;
        case Type::kReal:
        case Type::kDate:
            return real_ == other.real_;
        case Type::kString:
            return string_ == other.string_;
        case Type::kData:
            return data_ == other.data_;
        case Type::kArray:
            return asValueVector() == other.asValueVector();
        case Type::kDictionary:
            // Entries are compared in order, so the same pairs inserted in a different order are
            // unequal.
            return asValueMap() == other.asValueMap();
    }
    return false;
}

ValueMap::ValueMap(std::initializer_list<Entry> entries) {
    // A repeated key keeps its first position but takes the last value: a=1, b=2, a=3 gives a=3,
    // b=2.
    for (const auto& entry : entries) set(entry.first, entry.second);
}

const Value* ValueMap::find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

Value* ValueMap::find(const std::string& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

const Value& ValueMap::at(const std::string& key) const {
    const Value* v = find(key);
    return v ? *v : Value::Null;
}

Value& ValueMap::operator[](const std::string& key) {
    auto it = index_.find(key);
    if (it != index_.end()) return entries_[it->second].second;
    // The size before the append is the new entry's position. The append may reallocate the
    // vector, so references and pointers from earlier lookups must not be kept across an
    // insertion.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, Value());
    return entries_.back().second;
}

void ValueMap::erase(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    // Copied out because the index entry is erased before the loop needs it. From here on key is
    // not read, as it may refer to the string inside the entry being removed.
    size_t position = it->second;
    entries_.erase(entries_.begin() + static_cast<long>(position));
    index_.erase(it);
    // Entries behind the gap have moved down one slot: with a, b, c at 0, 1, 2, erasing b leaves c
    // at 1. This makes a removal linear in the size of the map.
    for (auto& entry : index_) {
        if (entry.second > position) --entry.second;
    }
}

void ValueMap::clear() {
    entries_.clear();
    index_.clear();
}

std::vector<std::string> ValueMap::keys() const {
    std::vector<std::string> result;
    result.reserve(entries_.size());
    for (const auto& entry : entries_) result.push_back(entry.first);
    return result;
}

}  // namespace stage
