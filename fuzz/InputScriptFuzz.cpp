// Feeds arbitrary text to the desktop host's input-script reader. A script
// is taken whole or refused whole with the number of the bad line; every
// command it yields must carry values the host can replay (finite numbers,
// waits and durations that are not negative).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using varnelle::desktop::ScriptCommand;
    const std::string text(reinterpret_cast<const char*>(data), size);
    varnelle::desktop::ScriptParseResult result = varnelle::desktop::parseInputScript(text);
    if (!result.error.empty()) {
        if (!result.commands.empty() || result.error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    int lastLine = 0;
    for (const ScriptCommand& command : result.commands) {
        if (command.line <= lastLine) std::abort();
        lastLine = command.line;
        for (float value : command.values) {
            if (!std::isfinite(value)) std::abort();
        }
        if (command.frames < 0 || command.milliseconds < 0) std::abort();
    }
    return 0;
}
