/*
 * Builds autoreleased strings and reads numbers from their text, giving 0 when it has no leading
 * number.
 */
#include "stage/base/String.h"

#include <cstdlib>

#include "stage/base/Create.h"

namespace stage {

String* String::create(const std::string& text) { return makeAutoreleased(new String(text)); }

int String::intValue() const { return std::atoi(text_.c_str()); }

double String::doubleValue() const { return std::atof(text_.c_str()); }

}  // namespace stage
