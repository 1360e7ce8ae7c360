// A reference-counted string, for places that hold engine objects (a node's
// user object, containers of objects).
#pragma once

#include <string>

#include "stage/base/Ref.h"

namespace stage {

class String : public Ref {
public:
    static String* create(const std::string& text);

    const std::string& getString() const { return text_; }
    const char* getCString() const { return text_.c_str(); }
    void setString(const std::string& text) { text_ = text; }
    int intValue() const;
    double doubleValue() const;

private:
    explicit String(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

}  // namespace stage
