#include "framework/loading/Json.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "stage/base/Log.h"
#include "stage/services/FileUtils.h"

namespace kp {

namespace {

void* defaultMalloc(std::size_t size) { return std::malloc(size); }
void defaultFree(void* pointer) { std::free(pointer); }

// Shared by all threads without a lock, so they are to be set before another thread starts
// parsing.
MallocFunction s_malloc = defaultMalloc;
FreeFunction s_free = defaultFree;

// The layout preloader parses on its own thread, so each thread keeps its own.
thread_local const char* t_error = nullptr;

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Every byte from 1 to 32 is whitespace; the terminating zero is not.
inline const char* skip(const char* p) {
    while (*p != 0 && static_cast<unsigned char>(*p) <= 32) ++p;
    return p;
}

inline int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four hex digits at p (which must not run past `end`); -1 when they are not.
int readHex4(const char* p, const char* end) {
    if (end - p < 4) return -1;
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexValue(p[i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Writes one to four bytes without a terminator and answers the position after them; the caller
// provides the room. Code 0xE9 takes the two-byte branch and becomes C3 A9.
char* encodeUtf8(char* out, uint32_t code) {
    if (code < 0x80) {
        *out++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code >> 6));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (code >> 12));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (code >> 18));
        *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// Stands in for a surrogate without its partner, which has no UTF-8 form of its own.
constexpr uint32_t kReplacementCharacter = 0xFFFD;

// Exact powers of ten in double precision.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Answers mantissa times ten to the exponent. The digits 125 with exponent -1 become 125 / 10 =
// 12.5; dividing by an exact 10 avoids the rounding error already present in 0.1.
double scaleByPowerOfTen(uint64_t mantissa, int exponent) {
    const double m = static_cast<double>(mantissa);
    // Both factors exact: one correctly rounded operation.
    if (mantissa < (uint64_t{1} << 53)) {
        if (exponent >= 0 && exponent <= 22) return m * kPowersOfTen[exponent];
        if (exponent < 0 && exponent >= -22) return m / kPowersOfTen[-exponent];
    }
    // Zero leaves before the power is taken: for "0e400" pow gives infinity, and 0 times infinity
    // would be NaN.
    if (mantissa == 0) return 0;
    return m * std::pow(10.0, exponent);
}

// A recursive-descent parser over NUL-terminated text. Each parse function
// takes the position of its first byte and answers the position after what
// it read, or null after recording where it stopped. Nodes are linked into
// the tree before they are filled, so disposing of the root frees everything
// a failed parse made. A node and its strings (its name, its text) are one
// allocation: the strings' quoted extent is found before the node is made,
// and they are decoded into the bytes after it (decoded text is never
// longer than quoted text).
class Parser {
public:
    // A position inside the parsed text, not a message; null until fail sets it.
    const char* error = nullptr;

    /// A zeroed node with room for `stringBytes` after it, or null.
    static Json* newNode(std::size_t stringBytes = 0) {
        auto* node = static_cast<Json*>(_malloc(sizeof(Json) + stringBytes));
        if (node != nullptr) std::memset(node, 0, sizeof(Json));
        return node;
    }

    /// The quoted text of a string: from after its opening quote to its closing one.
    struct Quoted {
        const char* begin = nullptr;
        const char* end = nullptr;
        bool hasEscapes = false;
        std::size_t bytes() const { return static_cast<std::size_t>(end - begin) + 1; }
    };

    /// Finds the closing quote of the string opening at p, never stepping
    /// over the terminating zero; false after recording where it stopped.
    bool scanString(const char* p, Quoted& quoted) {
        quoted.begin = p + 1;
        const char* end = quoted.begin;
        while (*end != '"') {
            if (*end == 0) {
                fail(end);
                return false;
            }
            if (*end == '\\') {
                quoted.hasEscapes = true;
                if (end[1] == 0) {
                    fail(end + 1);
                    return false;
                }
                end += 2;
            } else {
                ++end;
            }
        }
        quoted.end = end;
        return true;
    }

    /// A value into `item`: a string's text goes into the node's own bytes
    /// at `text` (room for quoted.bytes() when the value is a string).
    const char* parseValue(Json* item, const char* p, int depth, const Quoted& quoted, char* text) {
        if (*p == '"') {
            item->type = Json_String;
            item->valueString = text;
            return decodeString(quoted, text) < 0 ? nullptr : quoted.end + 1;
        }
        return parseValue(item, p, depth);
    }

private:
    /// Any value but a string.
    const char* parseValue(Json* item, const char* p, int depth) {
        switch (*p) {
            case 'n':
                if (std::strncmp(p, "null", 4) == 0) {
                    item->type = Json_NULL;
                    return p + 4;
                }
                return fail(p);
            case 'f':
                if (std::strncmp(p, "false", 5) == 0) {
                    item->type = Json_False;
                    return p + 5;
                }
                return fail(p);
            case 't':
                if (std::strncmp(p, "true", 4) == 0) {
                    item->type = Json_True;
                    item->valueInt = 1;
                    return p + 4;
                }
                return fail(p);
            case '[':
                return parseArray(item, p, depth);
            case '{':
                return parseObject(item, p, depth);
            default:
                if (*p == '-' || isDigit(*p)) return parseNumber(item, p);
                return fail(p);
        }
    }

    const char* fail(const char* p) {
        error = p;
        return nullptr;
    }

    // An optional "-", digits (a leading zero is skipped), an optional
    // fraction and an optional exponent. The digits are gathered as an integer
    // (up to 19 significant ones; later digits only move the decimal point)
    // and scaled once, so common values round exactly as written.
    const char* parseNumber(Json* item, const char* p) {
        const char* start = p;
        const bool negative = *p == '-';
        if (negative) ++p;
        if (!isDigit(*p)) return fail(start);
        // Below this limit one more digit gives at most 10^19 - 1, which still fits in 64 unsigned
        // bits.
        constexpr uint64_t kMantissaLimit = 1000000000000000000ull;  // 10^18
        uint64_t mantissa = 0;
        int scale = 0;
        // More digits may follow the zero, so "007" reads as 7.
        if (*p == '0') ++p;
        while (isDigit(*p)) {
            if (mantissa < kMantissaLimit)
                mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
            else
                ++scale;
            ++p;
        }
        // A point without a digit after it is not consumed; the caller then meets the point and
        // fails there.
        if (*p == '.' && isDigit(p[1])) {
            ++p;
            while (isDigit(*p)) {
                if (mantissa < kMantissaLimit) {
                    mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
                    // Each fraction digit taken moves the point back: "12.5" gives mantissa 125
                    // and scale -1. Digits beyond the limit are dropped without touching the
                    // scale.
                    --scale;
                }
                ++p;
            }
        }
        if (*p == 'e' || *p == 'E') {
            ++p;
            bool negativeExponent = false;
            if (*p == '+' || *p == '-') negativeExponent = *p++ == '-';
            if (!isDigit(*p)) return fail(p);
            int exponent = 0;
            while (isDigit(*p)) {
                // Growth stops once the exponent reaches 100000, so a long run of digits cannot
                // overflow the int, yet is still consumed.
                if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
                ++p;
            }
            scale += negativeExponent ? -exponent : exponent;
        }
        // The clamp loses nothing, since a mantissa of at most 19 digits is already infinite at
        // 400 and zero at -400. It comes after the sum, so fraction digits and a large exponent
        // can first cancel out.
        double value = scaleByPowerOfTen(mantissa, scale < -400 ? -400 : (scale > 400 ? 400 : scale));
        if (negative) value = -value;
        item->type = Json_Number;
        // Converting a double beyond the float range is undefined in C++, so such values are set
        // to infinity by hand.
        constexpr double kFloatMax = std::numeric_limits<float>::max();
        if (value > kFloatMax)
            item->valueFloat = std::numeric_limits<float>::infinity();
        else if (value < -kFloatMax)
            item->valueFloat = -std::numeric_limits<float>::infinity();
        else
            item->valueFloat = static_cast<float>(value);
        // Truncated toward zero and held in range: out-of-range numbers take the nearest int.
        if (value >= static_cast<double>(INT_MAX))
            item->valueInt = INT_MAX;
        else if (value <= static_cast<double>(INT_MIN))
            item->valueInt = INT_MIN;
        else
            item->valueInt = static_cast<int>(value);
        return p;
    }

    // Decodes a scanned string into `out` with its terminating zero; the
    // decoded length, or -1 after recording a bad \u escape.
    int decodeString(const Quoted& quoted, char* out) {
        const char* begin = quoted.begin;
        const char* end = quoted.end;
        const auto rawLength = static_cast<std::size_t>(end - begin);
        if (!quoted.hasEscapes) {
            std::memcpy(out, begin, rawLength);
            out[rawLength] = 0;
            return static_cast<int>(rawLength);
        }
        char* o = out;
        for (const char* s = begin; s < end;) {
            if (*s != '\\') {
                *o++ = *s++;
                continue;
            }
            const char c = s[1];
            s += 2;
            switch (c) {
                case 'b':
                    *o++ = '\b';
                    break;
                case 'f':
                    *o++ = '\f';
                    break;
                case 'n':
                    *o++ = '\n';
                    break;
                case 'r':
                    *o++ = '\r';
                    break;
                case 't':
                    *o++ = '\t';
                    break;
                case 'u': {
                    const int unit = readHex4(s, end);
                    if (unit < 0) {
                        fail(s);
                        return -1;
                    }
                    s += 4;
                    uint32_t code = static_cast<uint32_t>(unit);
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        // a high surrogate joins a following low one; alone it is unreadable
                        const int low =
                            (end - s >= 6 && s[0] == '\\' && s[1] == 'u') ? readHex4(s + 2, end) : -1;
                        if (low >= 0xDC00 && low <= 0xDFFF) {
                            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<uint32_t>(low) - 0xDC00);
                            s += 6;
                        } else {
                            code = kReplacementCharacter;
                        }
                    } else if (code >= 0xDC00 && code <= 0xDFFF) {
                        code = kReplacementCharacter;
                    }
                    o = encodeUtf8(o, code);
                    break;
                }
                default:
                    *o++ = c;
                    break;  // \" \\ \/ and any other character stand for themselves
            }
        }
        *o = 0;
        return static_cast<int>(o - out);
    }

    const char* parseArray(Json* item, const char* p, int depth) {
        if (depth >= kJsonMaxDepth) return fail(p);
        item->type = Json_Array;
        p = skip(p + 1);
        if (*p == ']') return p + 1;
        Json* last = nullptr;
        for (;;) {
            Quoted quoted;
            if (*p == '"' && !scanString(p, quoted)) return nullptr;
            Json* child = appendChild(item, last, *p == '"' ? quoted.bytes() : 0);
            if (child == nullptr) return fail(p);
            last = child;
            p = parseValue(child, p, depth + 1, quoted, reinterpret_cast<char*>(child + 1));
            if (p == nullptr) return nullptr;
            p = skip(p);
            if (*p == ']') return p + 1;
            if (*p != ',') return fail(p);
            p = skip(p + 1);
        }
    }

    const char* parseObject(Json* item, const char* p, int depth) {
        if (depth >= kJsonMaxDepth) return fail(p);
        item->type = Json_Object;
        p = skip(p + 1);
        if (*p == '}') return p + 1;
        Json* last = nullptr;
        for (;;) {
            if (*p != '"') return fail(p);
            Quoted name;
            if (!scanString(p, name)) return nullptr;
            const char* colon = skip(name.end + 1);
            const char* value = *colon == ':' ? skip(colon + 1) : colon;
            Quoted text;
            if (*colon == ':' && *value == '"' && !scanString(value, text)) return nullptr;
            Json* child = appendChild(item, last, name.bytes() + (text.begin != nullptr ? text.bytes() : 0));
            if (child == nullptr) return fail(p);
            last = child;
            char* strings = reinterpret_cast<char*>(child + 1);
            const int decoded = decodeString(name, strings);
            if (decoded < 0) return nullptr;
            child->name = strings;
            // A name with "\u0000" in it is known by the bytes before the zero.
            child->nameLength = static_cast<int>(std::strlen(strings));
            if (*colon != ':') return fail(colon);
            p = parseValue(child, value, depth + 1, text, strings + decoded + 1);
            if (p == nullptr) return nullptr;
            p = skip(p);
            if (*p == '}') return p + 1;
            if (*p != ',') return fail(p);
            p = skip(p + 1);
        }
    }

    static Json* appendChild(Json* parent, Json* last, std::size_t stringBytes) {
        Json* child = newNode(stringBytes);
        if (child == nullptr) return nullptr;
        if (last == nullptr) {
            parent->child = child;
        } else {
            last->next = child;
            child->prev = last;
        }
        return child;
    }
};

// ASCII letters folded to lower case; every other byte stands for itself.
struct FoldTable {
    unsigned char lower[256];
    constexpr FoldTable() : lower() {
        for (int c = 0; c < 256; ++c)
            lower[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
};
constexpr FoldTable kFold;

// ASCII case-insensitive equality of `length` bytes.
bool equalsIgnoringCase(const char* a, const char* b, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (kFold.lower[static_cast<unsigned char>(a[i])] != kFold.lower[static_cast<unsigned char>(b[i])])
            return false;
    }
    return true;
}

}  // namespace

Json* Json_create(const char* text) {
    t_error = nullptr;
    if (text == nullptr) return nullptr;
    Parser parser;
    const char* start = skip(text);
    Parser::Quoted quoted;
    if (*start == '"' && !parser.scanString(start, quoted)) {
        t_error = parser.error;
        return nullptr;
    }
    Json* root = Parser::newNode(*start == '"' ? quoted.bytes() : 0);
    if (root == nullptr) {
        t_error = text;
        return nullptr;
    }
    const char* end = parser.parseValue(root, start, 0, quoted, reinterpret_cast<char*>(root + 1));
    if (end != nullptr) {
        end = skip(end);
        if (*end == 0) return root;
        parser.error = end;  // text after the document
    }
    t_error = parser.error;
    stage::log(stage::kLogDebug, "RVUtils", "%s: %s %d", "Json_create", "syntax error at byte",
               static_cast<int>(parser.error - text));
    Json_dispose(root);
    return nullptr;
}

void Json_dispose(Json* node) {
    while (node != nullptr) {
        Json* next = node->next;
        if (node->child != nullptr) Json_dispose(node->child);
        _free(node);  // its strings with it
        node = next;
    }
}

// The pointer is valid only while the text given to Json_create lives, and speaks for the last
// call on this thread.
const char* Json_getError() { return t_error; }

Json* Json_getItem(Json* object, const char* name) {
    if (object == nullptr || name == nullptr) return nullptr;
    // Case folding keeps lengths, so only names of the same length compare.
    const std::size_t length = std::strlen(name);
    for (Json* c = object->child; c != nullptr; c = c->next) {
        if (static_cast<std::size_t>(c->nameLength) == length && c->name != nullptr &&
            equalsIgnoringCase(c->name, name, length))
            return c;
    }
    return nullptr;
}

// The default covers only a missing item: one that is not a string answers null. The text belongs
// to the tree and ends with it.
const char* Json_getString(Json* object, const char* name, const char* defaultValue) {
    Json* item = Json_getItem(object, name);
    return item != nullptr ? item->valueString : defaultValue;
}

float Json_getFloat(Json* object, const char* name, float defaultValue) {
    Json* item = Json_getItem(object, name);
    return item != nullptr ? item->valueFloat : defaultValue;
}

int Json_getInt(Json* object, const char* name, int defaultValue) {
    Json* item = Json_getItem(object, name);
    return item != nullptr ? item->valueInt : defaultValue;
}

// Only a literal true counts; a number 1 answers false, not the default.
bool Json_getBool(Json* object, const char* name, bool defaultValue) {
    Json* item = Json_getItem(object, name);
    return item != nullptr ? item->type == Json_True : defaultValue;
}

int Json_getSize(Json* node) {
    if (node == nullptr) return 0;
    int size = 0;
    for (Json* c = node->child; c != nullptr; c = c->next) ++size;
    return size;
}

// Follows i links from the first child and answers null past the end. The cost grows with i, so
// visiting a long list is cheaper through next.
Json* Json_getItemAt(Json* node, int i) {
    if (node == nullptr || i < 0) return nullptr;
    Json* c = node->child;
    while (c != nullptr && i-- > 0) c = c->next;
    return c;
}

char* _Util_readFile(const char* path, int* length) {
    // Set up front so that every failure below leaves the length at 0.
    if (length != nullptr) *length = 0;
    if (path == nullptr) return nullptr;
    stage::FileUtils* files = stage::FileUtils::getInstance();
    // fullPathForFilename logs the one line for a file found nowhere.
    const std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) return nullptr;
    const stage::Data data = files->getFileData(fullPath);
    if (data.isNull()) return nullptr;
    // The length is reported as an int, so a larger file could not be described.
    if (data.getSize() > static_cast<std::size_t>(INT_MAX)) {
        stage::log(stage::kLogWarn, "RVUtils", "%s: %s %s", "_Util_readFile", "file too large:", path);
        return nullptr;
    }
    // The copy outlives the local data and belongs to the caller. The extra byte holds a zero, so
    // the text can go straight to Json_create.
    auto* bytes = static_cast<char*>(_malloc(data.getSize() + 1));
    if (bytes == nullptr) return nullptr;
    std::memcpy(bytes, data.getBytes(), data.getSize());
    bytes[data.getSize()] = 0;
    if (length != nullptr) *length = static_cast<int>(data.getSize());
    return bytes;
}

// Null restores the default. Memory is released by whichever free hook is current, so the two must
// match and be changed only while nothing from the old pair is still held.
void _setMalloc(MallocFunction function) { s_malloc = function != nullptr ? function : defaultMalloc; }
void _setFree(FreeFunction function) { s_free = function != nullptr ? function : defaultFree; }

void* _malloc(std::size_t size) { return s_malloc(size); }

void* _calloc(std::size_t count, std::size_t size) {
    // Dividing tests for overflow without causing it; a wrapped product would give a block smaller
    // than asked for. The size check avoids dividing by zero.
    if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) return nullptr;
    void* pointer = _malloc(count * size);
    if (pointer != nullptr) std::memset(pointer, 0, count * size);
    return pointer;
}

void _free(void* pointer) {
    // Null stops here, so a replacement hook need not handle it and Json_dispose can pass unset
    // strings.
    if (pointer != nullptr) s_free(pointer);
}

}  // namespace kp
