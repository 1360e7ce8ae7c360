// An ordered container of engine objects that retains each element while it
// holds it. Iteration yields raw pointers; removing releases.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "stage/base/Macros.h"

namespace stage {

// Wraps a std::vector of raw pointers to reference-counted objects, where each stored slot
// accounts for one retain. Adding and copying retain, removing and clearing release, while moves
// and swap hand the references over without touching a count. An object stored twice therefore
// holds two references. Reads return plain pointers without an extra retain, so a caller that
// needs an element after its removal must retain it first.
template <typename T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    Vector(std::initializer_list<T> items) {
        for (T item : items) pushBack(item);
    }
    Vector(const Vector& other) : data_(other.data_) { retainAll(); }
    // The references travel with the pointers, so nothing is retained here. The source ends up
    // empty, and its destructor has nothing to release a second time.
    Vector(Vector&& other) noexcept : data_(std::move(other.data_)) { other.data_.clear(); }
    ~Vector() { clear(); }
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            // The copy retains the new elements before its destructor releases the old ones, so an
            // object held by both containers never drops to zero in between.
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            clear();
            data_ = std::move(other.data_);
            other.data_.clear();
        }
        return *this;
    }

    void swap(Vector& other) noexcept { data_.swap(other.data_); }
    size_t size() const { return data_.size(); }
    bool empty() const { return data_.empty(); }
    void reserve(size_t n) { data_.reserve(n); }
    T at(size_t index) const {
        STAGE_ASSERT(index < data_.size(), "index out of range");
        return data_[index];
    }
    T front() const { return data_.front(); }
    T back() const { return data_.back(); }
    bool contains(T item) const { return std::find(data_.begin(), data_.end(), item) != data_.end(); }
    /// Index of the first occurrence, or -1.
    long getIndex(T item) const {
        auto it = std::find(data_.begin(), data_.end(), item);
        return it == data_.end() ? -1 : static_cast<long>(it - data_.begin());
    }

    void pushBack(T item) {
        STAGE_ASSERT(item != nullptr, "null element");
        item->retain();
        data_.push_back(item);
    }
    void insert(size_t index, T item) {
        STAGE_ASSERT(item != nullptr && index <= data_.size(), "bad insert");
        item->retain();
        data_.insert(data_.begin() + static_cast<long>(index), item);
    }
    void popBack() {
        if (data_.empty()) return;
        T last = data_.back();
        data_.pop_back();
        last->release();
    }
    /// Removes the first occurrence (or all when removeAll).
    void eraseObject(T item, bool removeAll = false) {
        // Each match gives back the one reference its slot held. With [a, b, a], erasing a leaves
        // [b, a], or [b] with removeAll; an absent item changes nothing.
        for (auto it = data_.begin(); it != data_.end();) {
            if (*it == item) {
                it = data_.erase(it);
                item->release();
                if (!removeAll) return;
            } else {
                ++it;
            }
        }
    }
    iterator erase(iterator position) {
        T item = *position;
        auto next = data_.erase(position);
        item->release();
        return next;
    }
    void erase(size_t index) { erase(data_.begin() + static_cast<long>(index)); }
    void replace(size_t index, T item) {
        STAGE_ASSERT(index < data_.size() && item != nullptr, "bad replace");
        // Retaining first keeps an item alive when it replaces itself at the same index.
        item->retain();
        data_[index]->release();
        data_[index] = item;
    }
    void clear() {
        // The container is already empty when the releases run, so a destructor that reaches back
        // into it finds no half-released elements.
        std::vector<T> old;
        old.swap(data_);
        for (T item : old) item->release();
    }

    iterator begin() { return data_.begin(); }
    iterator end() { return data_.end(); }
    const_iterator begin() const { return data_.begin(); }
    const_iterator end() const { return data_.end(); }
    const std::vector<T>& data() const { return data_; }

private:
    void retainAll() {
        for (T item : data_) item->retain();
    }
    std::vector<T> data_;
};

}  // namespace stage
