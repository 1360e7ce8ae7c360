// printf-style formatting into a std::string, for log lines and for texts
// built from numbers. Any thread.
#pragma once

#include <cstdarg>
#include <string>

namespace stage {

std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatStringV(const char* format, va_list args);

}  // namespace stage
