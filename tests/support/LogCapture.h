// Captures every log line while in scope, so tests can check what was logged.
#pragma once

#include <string>
#include <vector>

namespace stage::test {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        int priority;
        std::string tag;
        std::string message;
    };
    const std::vector<Line>& lines() const { return lines_; }
    /// True when some captured message contains `fragment`.
    bool contains(const std::string& fragment) const;
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
};

}  // namespace stage::test
