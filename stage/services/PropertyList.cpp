/*
 * Converts XML property lists to Value trees and back. Reading goes from parse, which loads the
 * XML and checks the root element, to Reader, whose readValue recurses through readDict and
 * readArray. The first malformed value abandons the whole document and leaves the caller a null
 * root, while unknown elements are merely left out. The FromFile and FromMemory functions turn
 * that null or wrongly typed root into an empty container, and the file ones also report an asset
 * fault when content was read but is unusable. Writing runs the other way: writeValue appends one
 * indented string, which writeToFile hands to FileUtils whole. Dates pass through parseDate and
 * formatDate as seconds since 1970.
 */
#include "stage/services/PropertyList.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "stage/base/Log.h"
#include "stage/services/Base64.h"

namespace stage {

namespace {

const char* const kTag = "PropertyList";
// Deeper nesting than any real description; it bounds the reader's recursion.
constexpr int kMaxDepth = 256;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Text made only of white space makes the two indexes meet and gives an empty string, which the
// number readers must then reject themselves.
std::string trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// The element's character data: every text and CDATA child, in order.
std::string textOf(const pugi::xml_node& node) {
    // The parser may split text around CDATA or comments, so one child is not enough. Text inside
    // nested elements is not collected: a<b>c</b>d gives "ad".
    std::string text;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    }
    return text;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March so that the leap day falls at the end. January and February
    // therefore belong to the year before: 1970-01-01 is worked out in year 1969.
    y -= m <= 2;
    // Division must round down, but C++ rounds towards zero. January of year 0 becomes y = -1, and
    // (-1 - 399) / 400 gives era -1 and yoe 399; without the adjustment yoe would wrap around.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Month 0 is March, and the 153 days of five months give each month's start: April is (153 +
    // 2) / 5 = 31. Adding -3 to an unsigned m wraps round to the right small number.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 moves day 0 to 1970-01-01. That date gives
    // era 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil, using the same March-based years; a change to one must be matched
// in the other. Negative day numbers work too, as the era is rounded down.
void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365. On the last day of an era, 146096, this
    // gives (146096 - 100 + 4 - 1) / 365 = 399; without the final term it would be 400, a year
    // outside the era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February were counted in the year before, so they get the year back here.
    y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

// An integer text beyond the signed 64-bit range: unsigned when it fits
// 64 bits (other writers store unsigned values so), else the nearest real.
Value beyondSigned(const std::string& digits) {
    // Expects non-empty, already validated digits. Negative text must not reach strtoull, which
    // accepts a minus sign and wraps: "-9223372036854775809" would come back as
    // 9223372036854775807. 9223372036854775808 stays an exact unsigned value, while
    // 18446744073709551616 becomes a real.
    if (digits[0] != '-') {
        errno = 0;
        unsigned long long u = std::strtoull(digits.c_str(), nullptr, 10);
        if (errno != ERANGE) return Value::unsignedInteger(u);
    }
    return Value(std::strtod(digits.c_str(), nullptr));
}

// Serves one document. A failure is returned straight up through the recursion without another
// call to fail, so error() holds the innermost reason.
class Reader {
public:
    explicit Reader(const std::string& name) : name_(name) {}

    // Reads one value element. Returns false for malformed content (the
    // reason is kept for the caller's one log line). `skipped` is set for an
    // unknown element, which the caller leaves out.
    bool readValue(const pugi::xml_node& node, int depth, Value& out, bool& skipped) {
        skipped = false;
        // The root value has depth 0, so depth 256 is still read and 257 fails. The test comes
        // before any descent, which keeps hostile or broken nesting from exhausting the stack.
        if (depth > kMaxDepth) return fail("nesting deeper than " + std::to_string(kMaxDepth));
        const char* tag = node.name();
        if (std::strcmp(tag, "dict") == 0) return readDict(node, depth, out);
        if (std::strcmp(tag, "array") == 0) return readArray(node, depth, out);
        if (std::strcmp(tag, "string") == 0) {
            out = Value(textOf(node));
            return true;
        }
        if (std::strcmp(tag, "integer") == 0) {
            std::string text = trimmed(textOf(node));
            char* end = nullptr;
            errno = 0;
            long long v = std::strtoll(text.c_str(), &end, 10);
            // Empty text needs its own test, because strtoll then stops at the terminating zero
            // just as it does after a good number. The trimming matters as well: a trailing line
            // feed would count as junk.
            if (text.empty() || *end != '\0') return fail("bad <integer> " + text);
            // Checked only after the syntax, so beyondSigned never sees text with trailing junk.
            if (errno == ERANGE) {
                out = beyondSigned(text);
                return true;
            }
            out = Value(v);
            return true;
        }
        if (std::strcmp(tag, "real") == 0) {
            std::string text = trimmed(textOf(node));
            char* end = nullptr;
            double v = std::strtod(text.c_str(), &end);
            // Range errors are not failures here: "1e999" is kept as infinity.
            if (text.empty() || *end != '\0') return fail("bad <real> " + text);
            out = Value(v);
            return true;
        }
        if (std::strcmp(tag, "true") == 0 || std::strcmp(tag, "false") == 0) {
            out = Value(tag[0] == 't');
            return true;
        }
        if (std::strcmp(tag, "data") == 0) {
            ByteVector bytes;
            if (!Base64::decode(textOf(node), bytes)) return fail("bad base64 in <data>");
            out = Value::data(std::move(bytes));
            return true;
        }
        if (std::strcmp(tag, "date") == 0) {
            double seconds = 0;
            std::string text = trimmed(textOf(node));
            if (!PropertyList::parseDate(text, seconds)) return fail("bad <date> " + text);
            out = Value::date(seconds);
            return true;
        }
        log(kLogDebug, kTag, "%s: skipped unknown element <%s>", name_.c_str(), tag);
        // Success with `out` untouched, so callers must test `skipped` before using the value. The
        // element's children are not looked at.
        skipped = true;
        return true;
    }

    const std::string& error() const { return error_; }

private:
    // Pairs each key with the next value element; `haveKey` tells whether one is waiting. A second
    // key in a row replaces the first. `out` is assigned only once the whole dictionary has been
    // read.
    bool readDict(const pugi::xml_node& node, int depth, Value& out) {
        ValueMap map;
        std::string key;
        bool haveKey = false;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "key") == 0) {
                if (haveKey) log(kLogDebug, kTag, "%s: key \"%s\" has no value", name_.c_str(), key.c_str());
                key = textOf(child);
                haveKey = true;
                continue;
            }
            Value value;
            bool skipped = false;
            // The value is read before the key is checked, so a malformed value fails the document
            // even when it has no key.
            if (!readValue(child, depth + 1, value, skipped)) return false;
            if (skipped) {
                // The unknown element uses up its key. Otherwise, in key a, <foo/>,
                // <integer>1</integer>, the 1 would be stored under a; instead it is dropped as
                // having no key.
                haveKey = false;
                continue;
            }
            if (!haveKey) {
                log(kLogDebug, kTag, "%s: skipped a <%s> without a key", name_.c_str(), child.name());
                continue;
            }
            map.set(key, std::move(value));
            haveKey = false;
        }
        if (haveKey) log(kLogDebug, kTag, "%s: key \"%s\" has no value", name_.c_str(), key.c_str());
        out = Value(std::move(map));
        return true;
    }

    bool readArray(const pugi::xml_node& node, int depth, Value& out) {
        ValueVector items;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            Value value;
            bool skipped = false;
            if (!readValue(child, depth + 1, value, skipped)) return false;
            // Leaving out an unknown element moves later items down: 1, <foo/>, 3 gives two items,
            // with 3 at index 1.
            if (!skipped) items.push_back(std::move(value));
        }
        out = Value(std::move(items));
        return true;
    }

    bool fail(std::string reason) {
        error_ = std::move(reason);
        return false;
    }

    // A reference, so the name given to the constructor must outlive the reader.
    const std::string& name_;
    std::string error_;
};

// For element content only: quotes are left alone, so the result must not be put in an attribute.
// Bytes of multi-byte UTF-8 characters match no case and pass through unchanged.
void appendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            // A raw carriage return would be folded into a line feed on reading.
            case '\r':
                out += "&#13;";
                break;
            default:
                out.push_back(c);
        }
    }
}

void appendIndent(std::string& out, int depth) { out.append(static_cast<size_t>(depth), '\t'); }

// Appends one value at the given indentation, each ending in a line feed. Nulls have no element,
// so a null array item vanishes and later items move down, and a null root gives a <plist> that
// parse rejects as holding no value.
void writeValue(std::string& out, const Value& value, int depth) {
    switch (value.getType()) {
        case Value::Type::kNull:
            log(kLogDebug, kTag, "toXml: left out a null value");
            return;
        case Value::Type::kBoolean:
            appendIndent(out, depth);
            out += value.asBool() ? "<true/>\n" : "<false/>\n";
            return;
        case Value::Type::kInteger: {
            char buffer[32];
            // Values above 9223372036854775807 do not fit the signed format. This is the
            // counterpart of beyondSigned, so such integers survive writing and reading back.
            if (value.isUnsignedBeyondSigned()) {
                std::snprintf(buffer, sizeof buffer, "%" PRIu64, value.asUint64());
            } else {
                std::snprintf(buffer, sizeof buffer, "%" PRId64, value.asInt64());
            }
            appendIndent(out, depth);
            out += "<integer>";
            out += buffer;
            out += "</integer>\n";
            return;
        }
        case Value::Type::kReal:
            appendIndent(out, depth);
            out += "<real>" + value.asString() + "</real>\n";
            return;
        case Value::Type::kString:
            appendIndent(out, depth);
            out += "<string>";
            appendEscaped(out, value.asString());
            out += "</string>\n";
            return;
        case Value::Type::kData:
            appendIndent(out, depth);
            out += "<data>" + Base64::encode(value.asData()) + "</data>\n";
            return;
        case Value::Type::kDate:
            appendIndent(out, depth);
            out += "<date>" + PropertyList::formatDate(value.asDate()) + "</date>\n";
            return;
        case Value::Type::kArray: {
            const ValueVector& items = value.asValueVector();
            appendIndent(out, depth);
            if (items.empty()) {
                out += "<array/>\n";
                return;
            }
            out += "<array>\n";
            for (const Value& item : items) writeValue(out, item, depth + 1);
            appendIndent(out, depth);
            out += "</array>\n";
            return;
        }
        case Value::Type::kDictionary: {
            const ValueMap& map = value.asValueMap();
            appendIndent(out, depth);
            if (map.empty()) {
                out += "<dict/>\n";
                return;
            }
            out += "<dict>\n";
            for (const auto& [key, item] : map) {
                // Tested before the key is written, since writeValue would add nothing and leave a
                // key without a value.
                if (item.isNull()) {
                    log(kLogDebug, kTag, "toXml: left out the null value of key \"%s\"", key.c_str());
                    continue;
                }
                appendIndent(out, depth + 1);
                out += "<key>";
                appendEscaped(out, key);
                out += "</key>\n";
                writeValue(out, item, depth + 1);
            }
            appendIndent(out, depth);
            out += "</dict>\n";
            return;
        }
    }
}

}  // namespace

bool PropertyList::parse(const char* text, size_t size, Value& root, const std::string& nameForLog) {
    // Cleared first, so every failing return leaves a null root; rootOfFile and rootOfMemory rely
    // on that.
    root = Value();
    pugi::xml_document document;
    // The extra flag keeps white space that is an element's sole content, so a <string> of one
    // space is not read as empty. Indentation between elements is still dropped.
    pugi::xml_parse_result result =
        document.load_buffer(text, size, pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        log(kLogWarn, kTag, "%s: not XML (%s at byte %lld)", nameForLog.c_str(), result.description(),
            static_cast<long long>(result.offset));
        return false;
    }
    pugi::xml_node plist = document.document_element();
    if (std::strcmp(plist.name(), "plist") != 0) {
        log(kLogWarn, kTag, "%s: the root element is <%s>, not <plist>", nameForLog.c_str(), plist.name());
        return false;
    }
    Reader reader(nameForLog);
    for (pugi::xml_node child = plist.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        Value value;
        bool skipped = false;
        if (!reader.readValue(child, 0, value, skipped)) {
            log(kLogWarn, kTag, "%s: %s", nameForLog.c_str(), reader.error().c_str());
            return false;
        }
        // The first value that is understood becomes the root and anything after it is ignored;
        // unknown elements before it are passed over.
        if (!skipped) {
            root = std::move(value);
            return true;
        }
    }
    log(kLogWarn, kTag, "%s: <plist> holds no value", nameForLog.c_str());
    return false;
}

namespace {

Value rootOfFile(const std::string& path) {
    Data data = FileUtils::getInstance()->getFileData(path);
    Value root;
    if (data.isNull()) return root;  // FileUtils has logged it
    // parse has already logged the reason, as reportAssetFault expects. The root stays null, which
    // keeps dictionaryOf and arrayOf from reporting the same file again.
    if (!PropertyList::parse(reinterpret_cast<const char*>(data.getBytes()), data.getSize(), root, path))
        FileUtils::getInstance()->reportAssetFault(path, "is not a readable property list");
    return root;
}

// `file`: the name is a file's, whose wrong root is an asset fault.
ValueMap dictionaryOf(Value root, const std::string& name, bool file) {
    // `root` is this function's own object, so its map can be moved out.
    if (root.getType() == Value::Type::kDictionary) return std::move(root.asValueMap());
    // A null root means an earlier step has already logged the failure; only a readable root of
    // the wrong type is reported here.
    if (!root.isNull()) {
        log(kLogWarn, kTag, "%s: the root is not a dictionary", name.c_str());
        if (file) FileUtils::getInstance()->reportAssetFault(name, "holds no dictionary");
    }
    return ValueMap();
}

ValueVector arrayOf(Value root, const std::string& name, bool file) {
    if (root.getType() == Value::Type::kArray) return std::move(root.asValueVector());
    if (!root.isNull()) {
        log(kLogWarn, kTag, "%s: the root is not an array", name.c_str());
        if (file) FileUtils::getInstance()->reportAssetFault(name, "holds no array");
    }
    return ValueVector();
}

Value rootOfMemory(const char* text, size_t size) {
    Value root;
    // The result can be ignored because failure leaves `root` null.
    PropertyList::parse(text, size, root, "(memory)");
    return root;
}

}  // namespace

ValueMap PropertyList::dictionaryFromFile(const std::string& path) {
    return dictionaryOf(rootOfFile(path), path, true);
}

ValueVector PropertyList::arrayFromFile(const std::string& path) {
    return arrayOf(rootOfFile(path), path, true);
}

ValueMap PropertyList::dictionaryFromMemory(const char* text, size_t size) {
    return dictionaryOf(rootOfMemory(text, size), "(memory)", false);
}

ValueVector PropertyList::arrayFromMemory(const char* text, size_t size) {
    return arrayOf(rootOfMemory(text, size), "(memory)", false);
}

std::string PropertyList::toXml(const Value& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist SYSTEM \"PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    writeValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

bool PropertyList::writeToFile(const Value& root, const std::string& path, FileUtils::WriteMode mode) {
    // The text is complete before the file is opened. FileUtils refuses a relative path, so this
    // returns false for one even though reading accepts it.
    return FileUtils::getInstance()->writeStringToFile(toXml(root), path, mode);
}

// Returns false, leaving the output untouched, for a wrong shape or an impossible date.
bool PropertyList::parseDate(const std::string& text, double& secondsSince1970) {
    // Exactly YYYY-MM-DDTHH:MM:SSZ.
    static const char kPattern[] = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != sizeof kPattern - 1) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) return false;
    }
    // Needs no checks of its own, because the pattern loop has proved that these positions hold
    // digits.
    auto number = [&text](size_t at, size_t length) {
        int v = 0;
        for (size_t i = at; i < at + length; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    static const int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes the table below. A leap second, :60, is refused.
    if (month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59) return false;
    // 2000-02-29 is accepted, but 1900-02-29 is not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int monthDays = kDaysInMonth[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day < 1 || day > monthDays) return false;
    int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // `days` is 64-bit, which keeps the product from overflowing. 1969-12-31T23:59:59Z gives -1 *
    // 86400 + 86399 = -1.
    secondsSince1970 = static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second);
    return true;
}

std::string PropertyList::formatDate(double secondsSince1970) {
    // Rounds down rather than towards zero, so -0.5 is written as 1969-12-31T23:59:59Z. Fractions
    // of a second are lost.
    double whole = std::floor(secondsSince1970);
    // Keep far-off or non-finite values inside the four-digit years.
    if (!std::isfinite(whole)) whole = 0;
    // The limits are 0000-01-01T00:00:00Z and 9999-12-31T23:59:59Z, which parseDate can read back.
    // Clamping must precede the cast, since converting a double outside the int64_t range is
    // undefined.
    whole = std::fmax(-62167219200.0, std::fmin(whole, 253402300799.0));
    int64_t seconds = static_cast<int64_t>(whole);
    // Rounds down so that `rest` is never negative: -1 gives day -1 and 86399 seconds, which is
    // 23:59:59.
    int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    int64_t rest = seconds - days * 86400;
    int64_t year = 0;
    unsigned month = 0, day = 0;
    civilFromDays(days, year, month, day);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(year), month, day,
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60));
    return buffer;
}

}  // namespace stage
