/*
 * Formats a log line, then passes it under one mutex to the replaceable sink, or to standard error
 * when none is set.
 */
#include "stage/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "stage/base/StringFormat.h"

namespace stage {

namespace {

// Function-local statics are built on first use, so logging also works while other globals are
// still being constructed.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

}  // namespace

char logPriorityLetter(int priority) {
    switch (priority) {
        case kLogVerbose:
            return 'V';
        case kLogDebug:
            return 'D';
        case kLogInfo:
            return 'I';
        case kLogWarn:
            return 'W';
        case kLogError:
            return 'E';
        default:
            return priority > kLogError ? 'F' : 'V';
    }
}

void log(int priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = formatStringV(format, args);
    va_end(args);

    // The mutex is not recursive and stays held through the sink call, so a sink must not call
    // log() or setLogSink().
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(priority, tag ? tag : "", message);
    } else {
        std::fprintf(stderr, "%c/%s: %s\n", logPriorityLetter(priority), tag ? tag : "", message.c_str());
    }
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentSink() = std::move(sink);
}

}  // namespace stage
