// Tables of hostile input for the engine's readers: content paths that try
// to leave their asset root, property lists with duplicate keys, wrong
// types, invalid UTF-8 and numbers no value holds, and the conversions of
// values that do not fit what is asked of them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "ServicesTestSupport.h"
#include "stage/services/FileUtils.h"
#include "stage/services/PropertyList.h"
#include "support/LogCapture.h"

namespace stage {
namespace {

using test::TempFolder;
using test::writeRawFile;

// The files are laid out so that an escaping lookup would find something: secret.txt sits next to
// root, not in it, so "../secret.txt" names a real file and an empty answer cannot be put down to
// a missing target.
class BadInputTablesTest : public testing::Test {
protected:
    void SetUp() override {
        // The search paths live in the singleton, so it is dropped before they are set here and
        // again in TearDown; otherwise the roots of one test would reach the next.
        FileUtils::destroyInstance();
        writeRawFile(tmp / "secret.txt", "outside");
        writeRawFile(tmp / "root/inside.txt", "inside");
        // On POSIX systems a backslash is an ordinary byte in a file name, so this makes one file
        // inside root and climbs nowhere.
        writeRawFile(tmp / "root/..\\secret.txt", "a name with a backslash, inside");
        FileUtils::getInstance()->setSearchPaths({tmp / "root"});
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    TempFolder tmp;
};

TEST_F(BadInputTablesTest, ContentPathsNeverReachOutsideTheirRoot) {
    using namespace std::string_literals;
    const struct {
        const char* name;
        // A std::string, because some paths hold a zero byte. The s literals keep the full length;
        // a plain literal would end at the zero, and "..\0/secret.txt" would be tested as "..".
        std::string path;
        const char* content;  // what a read gives; null: nothing
    } cases[] = {
        {"climbing", "../secret.txt", nullptr},
        {"climbing after a folder", "a/../../secret.txt", nullptr},
        {"climbing through dots", "./.././secret.txt", nullptr},
        {"backslashes are a name, not a way up", "..\\secret.txt", "a name with a backslash, inside"},
        {"backslash climbing that does not exist", "..\\..\\secret.txt", nullptr},
        {"a zero byte hiding a climb", "..\0/secret.txt"s, nullptr},
        {"a zero byte after a good name", "inside.txt\0../../secret.txt"s, nullptr},
        {"an absolute path with a zero byte", tmp / "root/inside.txt\0/x"s, nullptr},
        {"a very long name", std::string(100000, 'a'), nullptr},
        {"very deep",
         [] {
             // Gives 5000 * 2 + 1 = 10001 characters, past the usual Linux path limit of 4096,
             // although each single name is short.
             std::string p;
             for (int i = 0; i < 5000; ++i) p += "d/";
             return p + "x";
         }(),
         nullptr},
        {"the root itself", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so a line logged for an earlier path cannot satisfy the
        // check that this one was reported.
        test::LogCapture logs;
        Data data = FileUtils::getInstance()->getFileData(c.path);
        if (c.content) {
            EXPECT_EQ(std::string(data.getText()), c.content);
        } else {
            EXPECT_TRUE(data.isNull());
            EXPECT_FALSE(logs.lines().empty());
        }
    }
    // The parent of the root is no folder of the content, whatever the spelling.
    EXPECT_TRUE(FileUtils::getInstance()->listDirectory("..\0x"s).empty());
    // The string is three bytes long, two dots and the zero. Cut at the zero it would read "..",
    // which is the temporary folder and does exist, so false here shows that the zero was not
    // simply dropped.
    EXPECT_FALSE(FileUtils::getInstance()->isDirectoryExist("..\0"s));
}

TEST(PropertyListBadInput, OddDocumentsReadWithTheirRulesAndNothingElseChanges) {
    // The largest double is about 1.8e308, so 1e308 still fits while 1e999 is expected to read as
    // infinity.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        std::string body;  // inside <dict>
        const char* key;
        Value expected;
    } cases[] = {
        {"a duplicate key: the last one wins",
         "<key>k</key><integer>1</integer><key>k</key><integer>2</integer>", "k", Value(2)},
        {"a string where a number is expected", "<key>k</key><string>12</string>", "k", Value("12")},
        {"invalid UTF-8 passes through as bytes", "<key>k</key><string>\xff\xfe</string>", "k",
         Value("\xff\xfe")},
        {"a huge real", "<key>k</key><real>1e308</real>", "k", Value(1e308)},
        {"a real beyond double", "<key>k</key><real>1e999</real>", "k", Value(inf)},
        {"an unsigned integer", "<key>k</key><integer>18446744073709551615</integer>", "k",
         Value::unsignedInteger(18446744073709551615ull)},
        {"a key without a value is left out", "<key>lonely</key><key>k</key><true/>", "k", Value(true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The entry "keep" stands before the odd body in each document, so the checks below also
        // show that the oddity did not cost the dictionary what was read earlier.
        const std::string xml =
            "<plist><dict><key>keep</key><string>me</string>" + c.body + "</dict></plist>";
        ValueMap map = PropertyList::dictionaryFromMemory(xml.data(), xml.size());
        EXPECT_EQ(map.at("keep").asString(), "me");
        EXPECT_EQ(map.at(c.key), c.expected);
        // Matters for the last row, where "lonely" is followed by another key: the true value must
        // go to "k", and "lonely" must not appear even with an empty value.
        EXPECT_FALSE(map.contains("lonely"));
    }
}

TEST(ValueBadInput, ConversionsOfValuesThatDoNotFitSaturateOrGiveZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        Value value;
        // Finite numbers and digit strings beyond the range stop at the nearest limit, so 1e300
        // gives INT64_MAX. NaN and both infinities give 0 instead, whatever their sign.
        int64_t asInt64;
        // Not derived from the integer result: NaN and "pink" convert to 0 and are still true. The
        // array is the one false row, although it has an element.
        bool asBool;
    } cases[] = {
        {"NaN", Value(nan), 0, true},
        {"infinity", Value(inf), 0, true},
        {"minus infinity", Value(-inf), 0, true},
        {"1e300", Value(1e300), INT64_MAX, true},
        {"-1e300", Value(-1e300), INT64_MIN, true},
        {"an unsigned beyond the signed range", Value::unsignedInteger(UINT64_MAX), INT64_MAX, true},
        {"a string of digits beyond the range", Value("99999999999999999999999"), INT64_MAX, true},
        {"a string that is no number", Value("pink"), 0, true},
        {"an array", Value(ValueVector{Value(1)}), 0, false},
    };
    // The last three conversions have no expected value in the table; they are called only to show
    // that they return for such input.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.asInt64(), c.asInt64);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        (void)c.value.asInt();
        (void)c.value.asFloat();
        (void)c.value.asString();
    }
}

}  // namespace
}  // namespace stage
