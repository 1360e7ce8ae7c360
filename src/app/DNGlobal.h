// DNGlobal: the string and array helpers the scenes and the model layer
// share. Arrays are engine vectors (they retain their elements) returned by
// value as new arrays; the inputs are never changed. The random helpers draw
// from RVUtils::randomInt, so a seeded generator gives repeatable orders.
// Main (game) thread only.
#pragma once

#include <optional>
#include <string>

#include "framework/utils/RVUtils.h"
#include "stage/base/String.h"
#include "stage/base/Vector.h"

class DNGlobal {
public:
    DNGlobal() = delete;

    /// The pieces of `text` between the characters of `separators`: runs of
    /// separators count as one and empty pieces are dropped. Empty for a null text.
    static stage::Vector<stage::String*> stringSeparatorByString(const char* text, const char* separators);

    /// Characters `start` to `end` inclusive when 0 <= start <= end < size, else empty.
    static std::string getSubString(const std::string& text, int start, int end);

    /// `n` distinct elements picked one by one at random; none (nullopt) when
    /// `n` exceeds the count, empty for n <= 0.
    template <class T>
    static std::optional<stage::Vector<T*>> randomPickFromArray(const stage::Vector<T*>& array, int n) {
        if (n > static_cast<int>(array.size())) return std::nullopt;
        stage::Vector<T*> remaining(array);
        stage::Vector<T*> picked;
        for (int i = 0; i < n; ++i) {
            size_t at = static_cast<size_t>(RVUtils::randomInt(static_cast<int>(remaining.size())));
            picked.pushBack(remaining.at(at));
            remaining.erase(at);
        }
        return picked;
    }

    /// The same elements in a random order.
    template <class T>
    static stage::Vector<T*> disruptOrderInArray(const stage::Vector<T*>& array) {
        return *randomPickFromArray(array, static_cast<int>(array.size()));
    }

    /// The elements of `a`, in order, that are not in `b` (by identity):
    /// empty when `a` is null, all of `a` when `b` is null.
    template <class T>
    static stage::Vector<T*> filterArrayNotContain(const stage::Vector<T*>* a, const stage::Vector<T*>* b) {
        stage::Vector<T*> result;
        if (!a) return result;
        for (size_t i = 0; i < a->size(); ++i) {
            T* item = a->at(i);
            if (!b || !b->contains(item)) result.pushBack(item);
        }
        return result;
    }
};
