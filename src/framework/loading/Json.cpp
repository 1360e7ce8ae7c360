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

constexpr uint32_t kReplacementCharacter = 0xFFFD;

// Exact powers of ten in double precision.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double scaleByPowerOfTen(uint64_t mantissa, int exponent) {
    const double m = static_cast<double>(mantissa);
    // Both factors exact: one correctly rounded operation.
    if (mantissa < (uint64_t{1} << 53)) {
        if (exponent >= 0 && exponent <= 22) return m * kPowersOfTen[exponent];
        if (exponent < 0 && exponent >= -22) return m / kPowersOfTen[-exponent];
    }
    if (mantissa == 0) return 0;
    return m * std::pow(10.0, exponent);
}

// A recursive-descent parser over NUL-terminated text. Each parse function
// takes the position of its first byte and answers the position after what
// it read, or null after recording where it stopped. Nodes are linked into
// the tree before they are filled, so disposing of the root frees everything
// a failed parse made.
class Parser {
public:
    const char* error = nullptr;

    /// A zeroed node from the memory hooks, or null.
    static Json* newNode() {
        auto* node = static_cast<Json*>(_malloc(sizeof(Json)));
        if (node != nullptr) std::memset(node, 0, sizeof(Json));
        return node;
    }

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
            case '"':
                item->type = Json_String;
                return parseString(&item->valueString, p);
            case '[':
                return parseArray(item, p, depth);
            case '{':
                return parseObject(item, p, depth);
            default:
                if (*p == '-' || isDigit(*p)) return parseNumber(item, p);
                return fail(p);
        }
    }

private:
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
        constexpr uint64_t kMantissaLimit = 1000000000000000000ull;  // 10^18
        uint64_t mantissa = 0;
        int scale = 0;
        if (*p == '0') ++p;
        while (isDigit(*p)) {
            if (mantissa < kMantissaLimit)
                mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
            else
                ++scale;
            ++p;
        }
        if (*p == '.' && isDigit(p[1])) {
            ++p;
            while (isDigit(*p)) {
                if (mantissa < kMantissaLimit) {
                    mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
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
                if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
                ++p;
            }
            scale += negativeExponent ? -exponent : exponent;
        }
        double value = scaleByPowerOfTen(mantissa, scale < -400 ? -400 : (scale > 400 ? 400 : scale));
        if (negative) value = -value;
        item->type = Json_Number;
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

    // A quoted string into a new buffer at *out.
    const char* parseString(char** out, const char* p) {
        const char* begin = p + 1;
        // 1. find the closing quote, never stepping over the terminating zero
        const char* end = begin;
        bool hasEscapes = false;
        while (*end != '"') {
            if (*end == 0) return fail(end);
            if (*end == '\\') {
                hasEscapes = true;
                if (end[1] == 0) return fail(end + 1);
                end += 2;
            } else {
                ++end;
            }
        }
        // 2. decoded text is never longer than the quoted text
        const auto rawLength = static_cast<std::size_t>(end - begin);
        auto* text = static_cast<char*>(_malloc(rawLength + 1));
        if (text == nullptr) return fail(p);
        *out = text;
        if (!hasEscapes) {
            std::memcpy(text, begin, rawLength);
            text[rawLength] = 0;
            return end + 1;
        }
        // 3. decode the escapes
        char* o = text;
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
                    if (unit < 0) return fail(s);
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
        return end + 1;
    }

    const char* parseArray(Json* item, const char* p, int depth) {
        if (depth >= kJsonMaxDepth) return fail(p);
        item->type = Json_Array;
        p = skip(p + 1);
        if (*p == ']') return p + 1;
        Json* last = nullptr;
        for (;;) {
            Json* child = appendChild(item, last);
            if (child == nullptr) return fail(p);
            last = child;
            p = parseValue(child, p, depth + 1);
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
            Json* child = appendChild(item, last);
            if (child == nullptr) return fail(p);
            last = child;
            p = parseString(&child->name, p);
            if (p == nullptr) return nullptr;
            p = skip(p);
            if (*p != ':') return fail(p);
            p = parseValue(child, skip(p + 1), depth + 1);
            if (p == nullptr) return nullptr;
            p = skip(p);
            if (*p == '}') return p + 1;
            if (*p != ',') return fail(p);
            p = skip(p + 1);
        }
    }

    static Json* appendChild(Json* parent, Json* last) {
        Json* child = newNode();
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

// ASCII case-insensitive equality; other bytes compare exactly.
bool equalsIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a);
        unsigned char y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + ('a' - 'A'));
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + ('a' - 'A'));
        if (x != y) return false;
        if (x == 0) return true;
    }
}

}  // namespace

Json* Json_create(const char* text) {
    t_error = nullptr;
    if (text == nullptr) return nullptr;
    Parser parser;
    Json* root = Parser::newNode();
    if (root == nullptr) {
        t_error = text;
        return nullptr;
    }
    const char* end = parser.parseValue(root, skip(text), 0);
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
        _free(node->valueString);
        _free(node->name);
        _free(node);
        node = next;
    }
}

const char* Json_getError() { return t_error; }

Json* Json_getItem(Json* object, const char* name) {
    if (object == nullptr || name == nullptr) return nullptr;
    for (Json* c = object->child; c != nullptr; c = c->next)
        if (c->name != nullptr && equalsIgnoringCase(c->name, name)) return c;
    return nullptr;
}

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

Json* Json_getItemAt(Json* node, int i) {
    if (node == nullptr || i < 0) return nullptr;
    Json* c = node->child;
    while (c != nullptr && i-- > 0) c = c->next;
    return c;
}

char* _Util_readFile(const char* path, int* length) {
    if (length != nullptr) *length = 0;
    if (path == nullptr) return nullptr;
    stage::FileUtils* files = stage::FileUtils::getInstance();
    // fullPathForFilename logs the one line for a file found nowhere.
    const std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) return nullptr;
    const stage::Data data = files->getFileData(fullPath);
    if (data.isNull()) return nullptr;
    if (data.getSize() > static_cast<std::size_t>(INT_MAX)) {
        stage::log(stage::kLogWarn, "RVUtils", "%s: %s %s", "_Util_readFile", "file too large:", path);
        return nullptr;
    }
    auto* bytes = static_cast<char*>(_malloc(data.getSize() + 1));
    if (bytes == nullptr) return nullptr;
    std::memcpy(bytes, data.getBytes(), data.getSize());
    bytes[data.getSize()] = 0;
    if (length != nullptr) *length = static_cast<int>(data.getSize());
    return bytes;
}

void _setMalloc(MallocFunction function) { s_malloc = function != nullptr ? function : defaultMalloc; }
void _setFree(FreeFunction function) { s_free = function != nullptr ? function : defaultFree; }

void* _malloc(std::size_t size) { return s_malloc(size); }

void* _calloc(std::size_t count, std::size_t size) {
    if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) return nullptr;
    void* pointer = _malloc(count * size);
    if (pointer != nullptr) std::memset(pointer, 0, count * size);
    return pointer;
}

void _free(void* pointer) {
    if (pointer != nullptr) s_free(pointer);
}

}  // namespace kp
