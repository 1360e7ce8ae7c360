// The engine's single log function: a priority, a tag and a printf-style
// format. The default sink writes Android-style lines ("D/RVUtils: ...") to
// standard error; tests replace the sink to capture lines. Any thread may log;
// the sink is called under a lock.
#pragma once

#include <functional>
#include <string>

namespace stage {

enum LogPriority {
    kLogVerbose = 2,
    kLogDebug = 3,
    kLogInfo = 4,
    kLogWarn = 5,
    kLogError = 6,
};

using LogSink = std::function<void(int priority, const std::string& tag, const std::string& message)>;

/// Formats and sends one line to the current sink.
void log(int priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

/// Replaces the sink; an empty function restores the default standard-error sink.
void setLogSink(LogSink sink);

/// The letter used for a priority in Android-style lines ('D' for debug...).
char logPriorityLetter(int priority);

}  // namespace stage
