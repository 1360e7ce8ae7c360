// Feeds arbitrary bytes to the property-list reader. Whatever it accepts
// must write back to a document that reads back to the same text, so a
// reader/writer disagreement shows up as a crash, not only memory errors.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "stage/base/Log.h"
#include "stage/services/PropertyList.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Malformed input is the normal case here; keep the log quiet.
    stage::setLogSink([](int, const std::string&, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    stage::Value root;
    if (!stage::PropertyList::parse(reinterpret_cast<const char*>(data), size, root, "fuzz")) return 0;
    const std::string first = stage::PropertyList::toXml(root);
    stage::Value again;
    if (!stage::PropertyList::parse(first.data(), first.size(), again, "fuzz-rewrite")) std::abort();
    if (stage::PropertyList::toXml(again) != first) std::abort();
    return 0;
}
