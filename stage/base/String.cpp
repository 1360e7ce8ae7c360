/*
 * Creates autoreleased strings, which a caller must retain to keep, and reads numbers from leading
 * text: "12px" gives 12, "abc" gives 0.
 */
#include "stage/base/String.h"

#include <cstdlib>

namespace stage {

String* String::create(const std::string& text) {
    auto* object = new String(text);
    object->autorelease();
    return object;
}

int String::intValue() const { return std::atoi(text_.c_str()); }

double String::doubleValue() const { return std::atof(text_.c_str()); }

}  // namespace stage
