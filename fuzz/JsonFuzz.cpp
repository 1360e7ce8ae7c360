// Feeds arbitrary bytes to the document reader. The bytes are copied into a
// buffer of exactly their size plus the terminating zero, so any read past
// the end is a sanitizer error; whatever parses is walked through every
// getter and freed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "framework/loading/Json.h"
#include "stage/base/Log.h"

namespace {

// Visits every node, asking each object for the names of its own members.
void walk(kp::Json* node, int depth) {
    for (; node != nullptr; node = node->next) {
        if (node->type == kp::Json_Object) {
            for (kp::Json* member = node->child; member != nullptr; member = member->next) {
                if (member->name == nullptr || kp::Json_getItem(node, member->name) == nullptr) std::abort();
                (void)kp::Json_getString(node, member->name, nullptr);
                (void)kp::Json_getInt(node, member->name, 0);
                (void)kp::Json_getFloat(node, member->name, 0);
                (void)kp::Json_getBool(node, member->name, false);
            }
        }
        if (node->type == kp::Json_String && node->valueString == nullptr) std::abort();
        const int size = kp::Json_getSize(node);
        if (size > 0 && kp::Json_getItemAt(node, size - 1) == nullptr) std::abort();
        if (depth > kp::kJsonMaxDepth) std::abort();
        walk(node->child, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Malformed input is the normal case here; keep the log quiet.
    stage::setLogSink([](int, const std::string&, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto text = std::make_unique<char[]>(size + 1);
    if (size > 0) std::memcpy(text.get(), data, size);
    text[size] = 0;
    kp::Json* root = kp::Json_create(text.get());
    if (root == nullptr) {
        const char* error = kp::Json_getError();
        if (error == nullptr || error < text.get() || error > text.get() + size) std::abort();
        return 0;
    }
    walk(root, 0);
    kp::Json_dispose(root);
    return 0;
}
