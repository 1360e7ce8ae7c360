// A keyed container of engine objects that retains each value while it holds
// it. Keys are ordered (std::map) so iteration is reproducible.
#pragma once

#include <map>
#include <vector>

#include "stage/base/Macros.h"

namespace stage {

// Owns one reference to each stored value, taken on insert or copy and given back on replace,
// erase, clear or destruction. V must be a pointer to a type with retain and release. A pointer
// from at is borrowed: retain it to keep it beyond the entry's removal.
template <typename K, typename V>
class Map {
public:
    using const_iterator = typename std::map<K, V>::const_iterator;

    Map() = default;
    Map(const Map& other) : data_(other.data_) {
        // The copied pointers are shared, so this map needs its own reference to each.
        for (auto& entry : data_) entry.second->retain();
    }
    Map& operator=(const Map& other) {
        if (this != &other) {
            Map copy(other);
            // The old values move into the temporary, which releases them as it goes out of scope.
            data_.swap(copy.data_);
        }
        return *this;
    }
    ~Map() { clear(); }

    size_t size() const { return data_.size(); }
    bool empty() const { return data_.empty(); }
    /// The value for a key, or null.
    V at(const K& key) const {
        auto it = data_.find(key);
        return it == data_.end() ? nullptr : it->second;
    }
    bool contains(const K& key) const { return data_.count(key) != 0; }
    void insert(const K& key, V value) {
        STAGE_ASSERT(value != nullptr, "null value");
        // Retain comes before release, so inserting the same object again cannot drop its count to
        // zero in between.
        value->retain();
        auto it = data_.find(key);
        if (it != data_.end()) {
            it->second->release();
            it->second = value;
        } else {
            data_.emplace(key, value);
        }
    }
    void erase(const K& key) {
        auto it = data_.find(key);
        if (it == data_.end()) return;
        V value = it->second;
        // The entry goes first, because release may run a destructor that uses this map.
        data_.erase(it);
        value->release();
    }
    std::vector<K> keys() const {
        std::vector<K> result;
        for (auto& entry : data_) result.push_back(entry.first);
        return result;
    }
    void clear() {
        std::map<K, V> old;
        // Emptied before any release, for the same reason as in erase.
        old.swap(data_);
        for (auto& entry : old) entry.second->release();
    }
    const_iterator begin() const { return data_.begin(); }
    const_iterator end() const { return data_.end(); }

private:
    std::map<K, V> data_;
};

}  // namespace stage
