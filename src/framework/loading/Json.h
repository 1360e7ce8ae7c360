// kp::Json: the document reader of the layout files, their timeline
// animations and the preloader. Json_create parses NUL-terminated text into a
// tree of linked nodes that the caller owns and frees with Json_dispose; the
// typed getters take a default and never fail. The parser reads nothing past
// the terminating zero, nests at most kJsonMaxDepth arrays and objects, and
// answers null (with Json_getError) for any text it cannot read. Nodes and
// strings come from the memory hooks (_setMalloc / _setFree, the C library's
// malloc and free by default), which must be set before any document exists.
// Any thread may parse and query its own documents; the error position is
// kept per thread.
#pragma once

#include <cstddef>

namespace kp {

/// The node types, as stored in Json::type.
enum JsonType {
    Json_False = 0,
    Json_True = 1,
    Json_NULL = 2,
    Json_Number = 3,
    Json_String = 4,
    Json_Array = 5,
    Json_Object = 6,
};

/// Arrays and objects nested deeper than this make the text unreadable.
constexpr int kJsonMaxDepth = 512;

/// One node of a document. The strings are owned by the node.
struct Json {
    Json* next;         ///< the following sibling in file order, or null
    Json* prev;         ///< the preceding sibling, or null
    Json* child;        ///< the first element or member of an array or object, or null
    int type;           ///< a JsonType
    int nameLength;     ///< the bytes of `name` before its zero (0 without one); lookups compare it first
    char* valueString;  ///< the text of a string value; null for other types
    int valueInt;       ///< a number truncated toward zero (clamped to int); 1 for true; 0 otherwise
    float valueFloat;   ///< a number's value; 0 for other types
    char* name;         ///< the member name inside an object; null elsewhere
};

/// Parses `text` (NUL-terminated); null for a null text or a syntax error.
Json* Json_create(const char* text);
/// Frees `node`, its children and the siblings that follow it, with their strings.
void Json_dispose(Json* node);
/// Where the last failed Json_create of this thread stopped, as a pointer into
/// its text (valid while that text lives); null after a success.
const char* Json_getError();

/// The first member whose name equals `name` without regard to ASCII case; null when none.
Json* Json_getItem(Json* object, const char* name);
/// The member's text, null when the member is not a string, `defaultValue` when it is absent.
const char* Json_getString(Json* object, const char* name, const char* defaultValue);
float Json_getFloat(Json* object, const char* name, float defaultValue);
int Json_getInt(Json* object, const char* name, int defaultValue);
/// True exactly when the member is the literal true; `defaultValue` when it is absent.
bool Json_getBool(Json* object, const char* name, bool defaultValue);
/// The number of children of an array or object (0 for null).
int Json_getSize(Json* node);
/// The i-th child, or null when out of range.
Json* Json_getItemAt(Json* node, int i);

/// Reads a content file whole (resolved through stage::FileUtils) into a
/// buffer from _malloc with a zero byte after the file's bytes; `length`
/// (may be null) gets the byte count without that zero. Null and a length of
/// 0 when the file cannot be read. The caller frees the buffer with _free.
char* _Util_readFile(const char* path, int* length);

using MallocFunction = void* (*)(std::size_t size);
using FreeFunction = void (*)(void* pointer);
/// Replace the allocation and release functions (null restores the C library's).
void _setMalloc(MallocFunction function);
void _setFree(FreeFunction function);
void* _malloc(std::size_t size);
/// Zeroed memory for `count` items of `size` bytes; null on overflow.
void* _calloc(std::size_t count, std::size_t size);
void _free(void* pointer);

}  // namespace kp
