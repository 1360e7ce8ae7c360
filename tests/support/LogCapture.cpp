/*
 * The constructor installs a log sink that appends to lines_ through the captured this; the
 * destructor clears the sink with nullptr instead of restoring an earlier one, so captures must
 * not nest.
 */
#include "support/LogCapture.h"

#include "stage/base/Log.h"

namespace stage::test {

LogCapture::LogCapture() {
    setLogSink([this](int priority, const std::string& tag, const std::string& message) {
        lines_.push_back({priority, tag, message});
    });
}

LogCapture::~LogCapture() { setLogSink(nullptr); }

bool LogCapture::contains(const std::string& fragment) const {
    for (const Line& line : lines_) {
        if (line.message.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace stage::test
