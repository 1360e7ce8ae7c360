// XML property lists <-> stage::Value trees. Reads dict (keys in file
// order), array, string, integer, real, true, false, data (base64) and date
// (ISO 8601 UTC, read as seconds since 1970), and writes them back pretty
// printed. A malformed or missing file reads as an empty result with one log
// line naming the file; an unknown element is skipped with a log line.
// Stateless; any thread may call it (files go through FileUtils).
#pragma once

#include <cstddef>
#include <string>

#include "stage/base/Value.h"
#include "stage/services/FileUtils.h"

namespace stage {

class PropertyList {
public:
    /// Parses a whole document into `root` (the value under <plist>). False,
    /// with one log line naming `nameForLog`, when the text is not a property
    /// list; `root` is then null.
    static bool parse(const char* text, size_t size, Value& root, const std::string& nameForLog);

    /// The root dictionary of a file resolved through FileUtils; empty when the
    /// file is missing, malformed or its root is not a dictionary.
    static ValueMap dictionaryFromFile(const std::string& path);
    /// The root array of a file; empty on the same failures.
    static ValueVector arrayFromFile(const std::string& path);
    static ValueMap dictionaryFromMemory(const char* text, size_t size);
    static ValueVector arrayFromMemory(const char* text, size_t size);

    /// The document for `root`: XML declaration, DOCTYPE, <plist version="1.0">,
    /// tab-indented elements. A null value (which the format cannot hold) is
    /// left out, with a log line.
    static std::string toXml(const Value& root);
    /// Writes toXml(root) to an absolute path; false on failure.
    static bool writeToFile(const Value& root, const std::string& path,
                            FileUtils::WriteMode mode = FileUtils::WriteMode::kDirect);

    /// "2001-01-01T00:00:00Z" to seconds since 1970; false for any other form
    /// or an impossible date.
    static bool parseDate(const std::string& text, double& secondsSince1970);
    /// Seconds since 1970 (whole seconds, rounded down) as "YYYY-MM-DDTHH:MM:SSZ".
    static std::string formatDate(double secondsSince1970);
};

}  // namespace stage
