/*
 * Keeps a table from node type to layout kind, filled by add and read by find.
 */
#include "framework/loading/RVLayoutKinds.h"

#include <map>

namespace RVLayoutKinds {

namespace {

std::map<JsonNodeType, RVLayoutKind>& kinds() {
    // Built on first use, so an early registration finds it ready.
    static std::map<JsonNodeType, RVLayoutKind> registered;
    return registered;
}

}  // namespace

void add(JsonNodeType type, const RVLayoutKind& kind) { kinds()[type] = kind; }

const RVLayoutKind* find(JsonNodeType type) {
    auto found = kinds().find(type);
    return found == kinds().end() ? nullptr : &found->second;
}

}  // namespace RVLayoutKinds
