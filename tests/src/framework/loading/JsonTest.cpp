// The document reader: getter rules, numbers and strings as parsed, errors
// with their positions, hostile input, the memory hooks and whole-file reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "src/framework/loading/Json.h"
#include "stage/services/FileUtils.h"

namespace {

// Runs the JSON reader on short literal texts and checks the tree, decoded values, error positions
// and memory use that come out. Most tests get their document from parse, whose JsonPtr hands the
// root to Json_dispose when the test ends, also when an ASSERT leaves it early. The syntax and
// buffer tests call Json_create directly, since they need control over the exact memory the reader
// sees. The allocation hooks, the last error position and the FileUtils instance outlive a single
// test, so the tests that change the hooks or the search paths undo that before they end.
struct JsonDeleter {
    // unique_ptr does not call its deleter for a null pointer, so a failed parse held in a JsonPtr
    // never gets here.
    void operator()(kp::Json* json) const { kp::Json_dispose(json); }
};
using JsonPtr = std::unique_ptr<kp::Json, JsonDeleter>;

// The text is often a temporary that dies with the calling statement, while the tree is read long
// after. This works only because nodes keep their own copies of names and strings. The text also
// ends at its first zero byte, since only c_str() is passed on.
JsonPtr parse(const std::string& text) { return JsonPtr(kp::Json_create(text.c_str())); }

TEST(Json, GettersFollowTheLayoutRules) {
    JsonPtr doc = parse(R"({"options": 1, "up": 2.9, "down": -2.9, "t": true, "f": false, "one": 1,
        "strTrue": "true", "n": null, "s": "text", "num": 7, "dup": "first", "DUP": "second",
        "big": 1e20, "small": -1e20, "arr": [1, 2], "obj": {}, "esc\u0041ped": 5, "": 6})");
    ASSERT_NE(doc, nullptr);
    kp::Json* o = doc.get();

    // Name lookup ignores case. Two failed lookups would compare equal here as well, so the next
    // line checks that a differently cased name is really found.
    EXPECT_EQ(kp::Json_getItem(o, "Options"), kp::Json_getItem(o, "options"));
    ASSERT_NE(kp::Json_getItem(o, "OPTIONS"), nullptr);
    // A name has to match over its full length; a prefix of "options" is not enough.
    EXPECT_EQ(kp::Json_getItem(o, "option"), nullptr);
    EXPECT_STREQ(kp::Json_getItem(o, "dup")->valueString, "first");  // first of duplicate names
    EXPECT_STREQ(kp::Json_getString(o, "Dup", "x"), "first");
    // Names are matched by their decoded text, the empty one too.
    EXPECT_EQ(kp::Json_getInt(o, "escaped", 0), 5);
    EXPECT_EQ(kp::Json_getInt(o, "escAped", 0), 5);
    EXPECT_EQ(kp::Json_getInt(o, "esc\\u0041ped", 0), 0);
    EXPECT_EQ(kp::Json_getInt(o, "", 0), 6);

    struct IntCase {
        const char* name;
        int expected;
    };
    // The default of -5 tells absent members from present ones of another type, which give 0.
    // Fractions are cut towards zero (2.9 to 2, -2.9 to -2), true counts as 1, and values beyond
    // the int range stop at its ends, so 1e20 gives 2147483647.
    for (const IntCase& c : std::vector<IntCase>{{"up", 2},
                                                 {"down", -2},
                                                 {"t", 1},
                                                 {"f", 0},
                                                 {"n", 0},
                                                 {"s", 0},
                                                 {"num", 7},
                                                 {"big", 2147483647},
                                                 {"small", -2147483647 - 1},
                                                 {"absent", -5}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kp::Json_getInt(o, c.name, -5), c.expected);
    }

    struct BoolCase {
        const char* name;
        bool defaultValue;
        bool expected;
    };
    // For present members the default is the opposite of the expected answer, so a getter that
    // wrongly fell back to it would fail. Only a JSON true reads as true: the number 1 and the
    // string "true" both give false.
    for (const BoolCase& c : std::vector<BoolCase>{{"t", false, true},
                                                   {"f", true, false},
                                                   {"one", true, false},
                                                   {"strTrue", true, false},
                                                   {"n", true, false},
                                                   {"absent", true, true},
                                                   {"absent", false, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kp::Json_getBool(o, c.name, c.defaultValue), c.expected);
    }

    // The string getter has three outcomes: the text, null for a member of another type, and the
    // default for an absent one. Callers must therefore expect null even when they pass a default.
    EXPECT_STREQ(kp::Json_getString(o, "s", "d"), "text");
    EXPECT_EQ(kp::Json_getString(o, "num", "d"), nullptr);  // another type: null, not the default
    EXPECT_EQ(kp::Json_getString(o, "arr", "d"), nullptr);
    EXPECT_STREQ(kp::Json_getString(o, "absent", "d"), "d");

    EXPECT_FLOAT_EQ(kp::Json_getFloat(o, "up", 0), 2.9f);
    // Unlike Json_getInt, which answers 1 for true, the float getter gives 0 for it, and not the
    // default of 3.
    EXPECT_FLOAT_EQ(kp::Json_getFloat(o, "t", 3), 0.0f);
    EXPECT_FLOAT_EQ(kp::Json_getFloat(o, "absent", 3.5f), 3.5f);

    // Null documents and names are answered with the defaults.
    EXPECT_EQ(kp::Json_getItem(nullptr, "a"), nullptr);
    EXPECT_EQ(kp::Json_getItem(o, nullptr), nullptr);
    EXPECT_EQ(kp::Json_getInt(nullptr, "a", 9), 9);
}

// Checks the sibling links and the out-of-range answers of the index getter. The spaces around the
// root array must be skipped on both sides, as text after a document is otherwise an error.
TEST(Json, TreeIsLinkedInFileOrder) {
    JsonPtr doc = parse(R"( [ "a", {"k": [true, null]}, -0, [] ] )");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->type, kp::Json_Array);
    // An ASSERT, because the lines below dereference the elements without checking them for null.
    ASSERT_EQ(kp::Json_getSize(doc.get()), 4);
    kp::Json* first = kp::Json_getItemAt(doc.get(), 0);
    kp::Json* second = kp::Json_getItemAt(doc.get(), 1);
    // The list is not circular: prev of the first child is null and does not lead to the last one.
    EXPECT_EQ(first->prev, nullptr);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(second->prev, first);
    // Array elements have no name, so name is null there and not an empty string.
    EXPECT_EQ(first->name, nullptr);
    EXPECT_STREQ(first->valueString, "a");
    EXPECT_EQ(second->type, kp::Json_Object);
    kp::Json* k = kp::Json_getItem(second, "k");
    ASSERT_NE(k, nullptr);
    EXPECT_STREQ(k->name, "k");
    EXPECT_EQ(k->valueString, nullptr);  // the name moved out of the value
    EXPECT_EQ(kp::Json_getSize(k), 2);
    EXPECT_EQ(kp::Json_getItemAt(k, 0)->type, kp::Json_True);
    EXPECT_EQ(kp::Json_getItemAt(k, 1)->type, kp::Json_NULL);
    EXPECT_EQ(kp::Json_getItemAt(doc.get(), 2)->type, kp::Json_Number);
    EXPECT_EQ(kp::Json_getSize(kp::Json_getItemAt(doc.get(), 3)), 0);
    EXPECT_EQ(kp::Json_getItemAt(doc.get(), 4), nullptr);
    // An index below zero or equal to the size gives null, so a loop may run until null without
    // asking for the size.
    EXPECT_EQ(kp::Json_getItemAt(doc.get(), -1), nullptr);
    EXPECT_EQ(kp::Json_getSize(nullptr), 0);
}

// Each text is a whole document, which shows that a bare number is accepted as the root. Both
// valueFloat and valueInt are filled in for every number.
TEST(Json, NumbersParseAsWritten) {
    struct Case {
        const char* text;
        float value;
        int integer;
    };
    // The integer is the value cut towards zero and held within the int range: 25E-1 is 2.5 and
    // gives 2, while 1e29 gives 2147483647. Leading zeros are accepted and read as decimal.
    // Exponents too large even for a double end in 0 or infinity instead of an error.
    const std::vector<Case> cases = {
        {"0", 0, 0},
        {"-0.5", -0.5f, 0},
        {"384", 384, 384},
        {"0.1", 0.1f, 0},
        {"1.5e2", 150, 150},
        {"25E-1", 2.5f, 2},
        {"-3e+1", -30, -30},
        {"007", 7, 7},
        {"123456789", 123456789.0f, 123456789},
        {"3.14159265358979", 3.14159265f, 3},
        {"100000000000000000000000000000", 1e29f, 2147483647},
        {"1e-400", 0, 0},
        {"1e400", HUGE_VALF, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JsonPtr doc = parse(c.text);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->type, kp::Json_Number);
        EXPECT_FLOAT_EQ(doc->valueFloat, c.value);
        EXPECT_EQ(doc->valueInt, c.integer);
        EXPECT_EQ(doc->valueString, nullptr);
    }
}

TEST(Json, StringEscapesDecodeToUtf8) {
    struct Case {
        const char* text;
        const char* value;
    };
    // Code points become one to four bytes: U+0041 one, U+00E9 two, U+20AC three. The pair d83d,
    // de00 joins to 0x10000 + 0x3d * 0x400 + 0x200 = 0x1F600, which takes four. After a lone
    // surrogate the text that follows is kept, here the "x".
    const std::vector<Case> cases = {
        {R"("a\"b\\c\/d")", "a\"b\\c/d"},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {R"("\q\'")", "q'"},  // any other escaped character stands for itself
        {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},  // a surrogate pair is joined
        {R"("\ud83dx")", "\xEF\xBF\xBDx"},          // a lone surrogate becomes U+FFFD
        {R"("\ude00")", "\xEF\xBF\xBD"},
        {"\"caf\xC3\xA9 \xFF\"", "caf\xC3\xA9 \xFF"},  // bytes pass through unchanged
        {R"("")", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JsonPtr doc = parse(c.text);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->type, kp::Json_String);
        EXPECT_STREQ(doc->valueString, c.value);
    }
}

// Strings end at a zero byte, so an escaped zero cuts a name or value short. The parser must still
// consume the rest of the quoted text, or the members after it would be misread.
TEST(Json, ANameWithAnEscapedZeroIsFoundByTheBytesBeforeIt) {
    JsonPtr doc = parse(R"({"ab\u0000cd": 1, "x": "\u0000y"})");
    ASSERT_NE(doc, nullptr);
    kp::Json* member = kp::Json_getItem(doc.get(), "ab");
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->nameLength, 2);
    EXPECT_EQ(member->valueInt, 1);
    // The value after a name cut short is still read whole.
    EXPECT_STREQ(kp::Json_getString(doc.get(), "x", nullptr), "");
    // The bytes on both sides of the zero are not joined into one name.
    EXPECT_EQ(kp::Json_getItem(doc.get(), "abcd"), nullptr);
}

TEST(Json, SyntaxErrorsGiveNullAndThePositionWhereParsingStopped) {
    struct Case {
        const char* text;
        int offset;
    };
    const std::vector<Case> cases = {
        {"{\"a\" 1}", 5},          // missing ":"
        {"{\"a\":1 \"b\":2}", 7},  // missing ","
        {"[1, 2", 5},              // missing "]" at the end of the text
        {"{\"a\":1", 6},           // missing "}"
        {"[1,]", 3},
        {"{a:1}", 1},  // names are strings
        {"nul", 0},
        {"tru", 0},
        {"-", 0},
        {"1e", 2},
        {"\"abc", 4},      // unterminated string
        {"\"ab\\", 4},     // escape at the very end
        {"\"\\u12\"", 3},  // short \u escape
        {"\"\\u12G4\"", 3},
        {"[] x", 3},  // text after the document
        {"", 0},
        {"   ", 3},
        {"\xEF\xBB\xBF{}", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Called without parse, because the error is a pointer into the very text that was passed
        // in and is compared with c.text below.
        kp::Json* doc = kp::Json_create(c.text);
        EXPECT_EQ(doc, nullptr);
        // With the expected null this also checks that disposing of null is allowed.
        kp::Json_dispose(doc);
        ASSERT_NE(kp::Json_getError(), nullptr);
        EXPECT_EQ(kp::Json_getError() - c.text, c.offset);
    }
    EXPECT_EQ(kp::Json_create(nullptr), nullptr);
    JsonPtr good = parse("{}");
    // A successful parse leaves no error position behind, whatever failed before it.
    EXPECT_EQ(kp::Json_getError(), nullptr);
}

TEST(Json, HostileInputNeverReadsPastItsEnd) {
    // Each text lies in a buffer of exactly its size, so a read past the
    // terminating zero is a sanitizer error.
    std::vector<std::string> texts = {
        "\"\\",
        "[\"\\u",
        "{\"a\":\"\\ud83d\\u",
        "{\"a\"",
        "{\"a\":",
        "[1,",
        "-",
        "1.",
        "1e+",
        "{\"\\",
        std::string(100000, '['),
        std::string(100000, '{'),
    };
    // Brackets nested exactly to the limit must parse, and one level more must fail. The long runs
    // of brackets above are also unterminated, so only this pair pins the limit itself.
    std::string deepButAllowed;
    for (int i = 0; i < kp::kJsonMaxDepth; ++i) deepButAllowed += '[';
    for (int i = 0; i < kp::kJsonMaxDepth; ++i) deepButAllowed += ']';
    for (const std::string& text : texts) {
        auto buffer = std::make_unique<char[]>(text.size() + 1);
        // The extra byte copies the terminating zero, which is the last byte the reader may touch.
        std::memcpy(buffer.get(), text.c_str(), text.size() + 1);
        // Only the first 20 characters are printed on failure, since two of the texts are 100000
        // characters long.
        EXPECT_EQ(kp::Json_create(buffer.get()), nullptr) << text.substr(0, 20);
    }
    JsonPtr deep = parse(deepButAllowed);
    EXPECT_NE(deep, nullptr);
    EXPECT_EQ(parse("[" + deepButAllowed + "]"), nullptr);
}

// Counts the hooks' calls so that every allocation is seen released.
int s_allocations = 0;
// Counts every call of the free hook, one with a null pointer too, so equal counts also mean that
// the reader released no nulls.
int s_releases = 0;
// Number of allocations that succeed before the rest are refused; a negative value refuses none.
int s_failAfter = -1;
void* countingMalloc(std::size_t size) {
    // A refused request is not counted, so s_allocations holds just the blocks really handed out
    // and can be compared with s_releases.
    if (s_failAfter >= 0 && s_allocations >= s_failAfter) return nullptr;
    ++s_allocations;
    return std::malloc(size);
}
void countingFree(void* pointer) {
    ++s_releases;
    std::free(pointer);
}

TEST(Json, MemoryHooksServeEveryNodeAndString) {
    // Both hooks are set before the first parse and stay until the end, so that each block goes
    // back through the partner of the function that made it.
    kp::_setMalloc(countingMalloc);
    kp::_setFree(countingFree);
    s_allocations = s_releases = 0;
    s_failAfter = -1;
    kp::Json* doc = kp::Json_create(R"({"a": ["x", "y"], "b": {"c": 1}})");
    ASSERT_NE(doc, nullptr);
    // A node and its strings are one allocation: root, a, x, y, b, c.
    EXPECT_EQ(s_allocations, 6);
    kp::Json_dispose(doc);
    EXPECT_EQ(s_releases, 6);

    // Allocation failing at every step gives null and frees what was made.
    for (int failAfter = 0; failAfter < 6; ++failAfter) {
        s_allocations = s_releases = 0;
        s_failAfter = failAfter;
        EXPECT_EQ(kp::Json_create(R"({"a": ["x", "y"], "b": {"c": 1}})"), nullptr);
        EXPECT_EQ(s_releases, s_allocations);
    }
    s_failAfter = -1;
    void* zeroed = kp::_calloc(4, 8);
    ASSERT_NE(zeroed, nullptr);
    // malloc leaves memory unset, so the 4 * 8 = 32 bytes are zero only if _calloc clears them.
    EXPECT_EQ(std::memcmp(zeroed, std::string(32, '\0').data(), 32), 0);
    kp::_free(zeroed);
    EXPECT_EQ(kp::_calloc(static_cast<std::size_t>(-1), 16), nullptr);  // overflow
    // The hooks are shared by the whole process, so the counting ones must not stay for other
    // tests.
    kp::_setMalloc(nullptr);
    kp::_setFree(nullptr);
}

TEST(Json, ReadFileAddsATerminatingZero) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("varnelle-json-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "game/json");
    {
        // The inner block closes the stream, which flushes the file before it is read. Binary mode
        // keeps the byte count the same on each platform.
        std::ofstream out(root / "game/json/doc.json", std::ios::binary);
        out << R"({"Name": "hand"})";
    }
    auto* files = stage::FileUtils::getInstance();
    files->setSearchPaths({root.string()});

    int length = -1;
    char* bytes = kp::_Util_readFile("game/json/doc.json", &length);
    ASSERT_NE(bytes, nullptr);
    // The 16 bytes are the text alone; the added zero is not part of the length.
    EXPECT_EQ(length, 16);
    EXPECT_EQ(bytes[length], '\0');
    JsonPtr doc(kp::Json_create(bytes));
    EXPECT_STREQ(kp::Json_getString(doc.get(), "name", nullptr), "hand");
    // The buffer belongs to the caller and goes back through _free, not through delete.
    kp::_free(bytes);

    length = -1;
    EXPECT_EQ(kp::_Util_readFile("game/json/missing.json", &length), nullptr);
    // Length started at -1, so the 0 shows that it is written on failure too. The last call below
    // shows that a null length is accepted.
    EXPECT_EQ(length, 0);
    EXPECT_EQ(kp::_Util_readFile("../outside.json", &length), nullptr);
    EXPECT_EQ(kp::_Util_readFile(nullptr, nullptr), nullptr);

    // Dropped so that later tests do not search the directory that is removed next.
    stage::FileUtils::destroyInstance();
    std::filesystem::remove_all(root);
}

}  // namespace
