/*
 * Formats in two passes, one to measure and one to write into a string of that size.
 */
#include "stage/base/StringFormat.h"

#include <cstdio>

namespace stage {

std::string formatStringV(const char* format, va_list args) {
    va_list copy;
    // Measuring consumes an argument list, so it works on a copy.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string result;
    // Empty output and a formatting error both return an empty string.
    if (length > 0) {
        result.resize(static_cast<size_t>(length));
        // The extra byte is for the terminator.
        std::vsnprintf(result.data(), result.size() + 1, format, args);
    }
    return result;
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string result = formatStringV(format, args);
    va_end(args);
    return result;
}

}  // namespace stage
