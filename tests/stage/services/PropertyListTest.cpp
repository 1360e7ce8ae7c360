/*
 * Round-trips Value trees through property-list XML, in memory and through files, and checks what
 * the reader does with odd, broken and out-of-range input. The fixture gives each of its tests a
 * fresh FileUtils whose search path is a temporary folder, so a bare name such as "tree.plist" is
 * found there. Tests that check log output create their LogCapture before the read that should
 * log. The date conversions are tested without the fixture, since they touch no files.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "ServicesTestSupport.h"
#include "stage/base/Log.h"
#include "stage/services/FileUtils.h"
#include "stage/services/PropertyList.h"
#include "support/LogCapture.h"

namespace stage {
namespace {

using test::LogCapture;
using test::TempFolder;
using test::writeRawFile;

class PropertyListTest : public testing::Test {
protected:
    void SetUp() override {
        // Dropping the singleton first keeps search paths and other state of an earlier test in
        // the same process from reaching this one.
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setSearchPaths({tmp.path()});
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    // Uses EXPECT_TRUE because gtest's ASSERT macros cannot be used in a function that returns a
    // value. After a failed parse the test therefore goes on with whatever root holds, and the XML
    // is printed.
    static Value parsed(const std::string& xml) {
        Value root;
        EXPECT_TRUE(PropertyList::parse(xml.data(), xml.size(), root, "test")) << xml;
        return root;
    }

    // Removed by its destructor, which runs after TearDown, so FileUtils is gone before the folder
    // is.
    TempFolder tmp;
};

Value sampleTree() {
    ByteVector everyByte;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int i = 0; i < 256; ++i) everyByte.push_back(static_cast<uint8_t>(i));
    ValueMap inner{{"deep", ValueVector{Value(1), Value("two"), Value(ValueMap{{"k", Value(false)}})}}};
    ValueMap root;
    // Keys deliberately out of alphabetical order.
    root["zeta"] = 1;
    // The empty array and the empty dictionary must come back as such, next to a dictionary nested
    // inside an array inside a dictionary.
    root["alpha"] = ValueVector{Value(ValueMap(inner)), Value(ValueVector{}), Value(ValueMap{})};
    root["unicode"] = "Überraschung · 日本語 · 🎨";
    // XML line-end rules turn a raw CR LF into a single LF, so this value compares equal after a
    // round trip only if the writer encodes the carriage return. The "]]>" and the markup
    // characters need escaping too.
    root["escaped"] = "<a & b> \"q\" 'x' ]]> line\r\nnext\ttab";
    // Text made only of blanks is easily lost by a reader that skips white space between elements.
    root["spaces"] = "   ";
    root["empty"] = "";
    root["key with <markup> & space "] = "k";
    // The magnitude, 9223372036854775808, is one more than a signed 64-bit integer can hold, so
    // reading the digits first and negating afterwards would overflow.
    root["int"] = static_cast<long long>(std::numeric_limits<int64_t>::min());
    // 0.1 has no exact binary form; up to 17 significant digits may be needed in the text to get
    // the same double back.
    root["real"] = 0.1;
    root["tiny"] = -2.5e-7;
    root["yes"] = true;
    root["no"] = false;
    root["bytes"] = Value::data(everyByte);
    root["noBytes"] = Value::data({});
    root["date"] = Value::date(978307200.0);
    return Value(root);
}

TEST_F(PropertyListTest, WritesAndReadsBackEveryKind) {
    const Value tree = sampleTree();
    const std::string xml = PropertyList::toXml(tree);
    // rfind with position 0 can match only at the very start, so this is a "starts with" check.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist", 0), 0u);
    // "zeta" comes first although "alpha" sorts before it: the writer keeps insertion order.
    EXPECT_NE(xml.find("<plist version=\"1.0\">\n<dict>\n\t<key>zeta</key>\n\t<integer>1</integer>\n"),
              std::string::npos);
    EXPECT_NE(xml.find("<date>2001-01-01T00:00:00Z</date>"), std::string::npos);

    Value back = parsed(xml);
    EXPECT_EQ(back, tree);
    // Key order is compared on its own, so the check holds whether or not Value equality looks at
    // order.
    EXPECT_EQ(back.asValueMap().keys(), tree.asValueMap().keys());

    // The same through a file resolved by FileUtils.
    ASSERT_TRUE(PropertyList::writeToFile(tree, tmp / "tree.plist", FileUtils::WriteMode::kCrashSafe));
    EXPECT_EQ(Value(PropertyList::dictionaryFromFile("tree.plist")), tree);

    ValueVector list{Value("a"), Value(2), Value(ValueVector{Value(true)})};
    ASSERT_TRUE(PropertyList::writeToFile(Value(list), tmp / "list.plist"));
    EXPECT_EQ(PropertyList::arrayFromFile("list.plist"), list);
}

TEST_F(PropertyListTest, ReadsHandWrittenFiles) {
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist SYSTEM "PropertyList-1.0.dtd">
<plist version="1.0">
<!-- a comment -->
<dict>
    <key>b</key>   <string>second &amp; &#x263A; &lt;</string>
    <key>a</key>
    <data>
        AAEC
        /w==
    </data>
    <key>when</key><date>2001-01-01T00:00:00Z</date>
    <key>cdata</key><string><![CDATA[<raw> & text]]></string>
    <key>n</key><integer> -42 </integer>
    <key>r</key><real>1e3</real>
    <key>skipped</key><color>red</color>
    <key>list</key><array><string>x</string><unknown/><true/></array>
    <key>b</key><string>later value wins</string>
</dict>
</plist>
)";
    LogCapture capture;
    ValueMap map = PropertyList::dictionaryFromMemory(xml.data(), xml.size());
    // "b" occurs twice and keeps its first position while taking its last value. "skipped" is
    // absent because its value is an unknown element, and the key is dropped along with it.
    EXPECT_EQ(map.keys(), (std::vector<std::string>{"b", "a", "when", "cdata", "n", "r", "list"}));
    EXPECT_EQ(map.at("b").asString(), "later value wins");
    // The base64 text is split over two indented rows; the white space is ignored and the rows
    // join into four bytes.
    EXPECT_EQ(map.at("a").asData(), (ByteVector{0, 1, 2, 255}));
    EXPECT_EQ(map.at("when").getType(), Value::Type::kDate);
    EXPECT_DOUBLE_EQ(map.at("when").asDate(), 978307200.0);
    EXPECT_EQ(map.at("cdata").asString(), "<raw> & text");
    EXPECT_EQ(map.at("n"), Value(-42));
    EXPECT_EQ(map.at("r"), Value(1000.0));
    // The unknown element leaves no null behind, so true moves up to index 1.
    EXPECT_EQ(map.at("list"), Value(ValueVector{Value("x"), Value(true)}));
    EXPECT_TRUE(capture.contains("<color>"));
    EXPECT_TRUE(capture.contains("<unknown>"));

    // In the file above this string is overwritten by the later "b", so its entities are checked
    // here alone. The character reference becomes the three UTF-8 bytes E2 98 BA.
    const std::string entities = "<plist><string>second &amp; &#x263A; &lt;</string></plist>";
    EXPECT_EQ(parsed(entities).asString(), "second & \xE2\x98\xBA <");
}

TEST_F(PropertyListTest, MalformedFilesReadEmptyWithOneLogLineNamingTheFile) {
    const struct Case {
        const char* name;
        // A std::string rather than a pointer, because one case contains a NUL byte and gives its
        // length explicitly: 8 characters plus 3 bytes make 11.
        std::string content;
        const char* reason;
    } cases[] = {
        {"truncated.plist", "<plist version=\"1.0\"><dict><key>a</key><string>b</str", "not XML"},
        {"wrong-root.plist", "<dict><key>a</key><string>b</string></dict>", "<dict>, not <plist>"},
        {"html.plist", "<html><body/></html>", "not <plist>"},
        {"integer.plist", "<plist><dict><key>a</key><integer>abc</integer></dict></plist>", "abc"},
        {"real.plist", "<plist><array><real>1.5x</real></array></plist>", "real"},
        {"base64.plist", "<plist><dict><key>d</key><data>AB$C</data></dict></plist>", "base64"},
        {"date.plist", "<plist><dict><key>d</key><date>2001-02-30T00:00:00Z</date></dict></plist>", "date"},
        {"empty.plist", "", "not XML"},
        {"novalue.plist", "<plist version=\"1.0\"></plist>", "no value"},
        {"binary.plist", std::string("bplist00\0\x01\x02", 11), "not XML"},
        {"array-root.plist", "<plist><array><string>a</string></array></plist>", "not a dictionary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeRawFile(tmp / c.name, c.content);
        // Created anew for each case and after the file is written, so the count below covers this
        // one read.
        LogCapture capture;
        EXPECT_TRUE(PropertyList::dictionaryFromFile(c.name).empty());
        // Must be an ASSERT: the next line indexes lines()[0].
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].priority, kLogWarn);
        EXPECT_TRUE(capture.contains(c.name));
        EXPECT_TRUE(capture.contains(c.reason)) << capture.lines()[0].message;
    }

    LogCapture capture;
    EXPECT_TRUE(PropertyList::arrayFromFile("missing.plist").empty());
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("missing.plist"));
}

// Integers up to 2^63 - 1 stay signed, those from there up to 2^64 - 1 are held as unsigned, and
// anything larger, or below -2^63, becomes a real.
TEST_F(PropertyListTest, IntegersBeyondTheSignedRangeReadAsUnsignedOrRealAndKeepTheFile) {
    const std::string xml =
        "<plist><dict>"
        "<key>before</key><string>kept</string>"
        "<key>max</key><integer>18446744073709551615</integer>"
        "<key>justAbove</key><integer>9223372036854775808</integer>"
        "<key>signedMax</key><integer>9223372036854775807</integer>"
        "<key>beyond64</key><integer>99999999999999999999</integer>"
        "<key>belowMin</key><integer>-9223372036854775809</integer>"
        "<key>after</key><integer>3</integer>"
        "</dict></plist>";
    ValueMap map = PropertyList::dictionaryFromMemory(xml.data(), xml.size());
    // All seven keys are present: a number out of range does not cost the file its other entries.
    ASSERT_EQ(map.size(), 7u);
    EXPECT_EQ(map.at("before").asString(), "kept");
    EXPECT_EQ(map.at("after").asInt(), 3);
    EXPECT_EQ(map.at("max").getType(), Value::Type::kInteger);
    EXPECT_EQ(map.at("max").asUint64(), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(map.at("max").asString(), "18446744073709551615");
    EXPECT_EQ(map.at("max").asInt64(), std::numeric_limits<int64_t>::max());  // saturates
    EXPECT_EQ(map.at("justAbove").asUint64(), 9223372036854775808ull);
    EXPECT_FALSE(map.at("signedMax").isUnsignedBeyondSigned());
    EXPECT_EQ(map.at("beyond64").getType(), Value::Type::kReal);
    EXPECT_DOUBLE_EQ(map.at("beyond64").asDouble(), 1e20);
    EXPECT_EQ(map.at("belowMin").getType(), Value::Type::kReal);
    // As a double this literal rounds to -2^63, the lowest signed value, so it is the type check
    // above that shows the number was not clamped to an integer.
    EXPECT_DOUBLE_EQ(map.at("belowMin").asDouble(), -9223372036854775809.0);

    // Written back, the unsigned value keeps its digits.
    const std::string again = PropertyList::toXml(Value(map));
    EXPECT_NE(again.find("<integer>18446744073709551615</integer>"), std::string::npos);
    EXPECT_EQ(parsed(again), Value(map));
}

TEST_F(PropertyListTest, DeepNestingFailsCleanly) {
    std::string xml = "<plist>";
    for (int i = 0; i < 5000; ++i) xml += "<array>";
    for (int i = 0; i < 5000; ++i) xml += "</array>";
    xml += "</plist>";
    LogCapture capture;
    // Starts as a non-null value, so the isNull check proves that a failed parse clears the
    // output.
    Value root(7);
    EXPECT_FALSE(PropertyList::parse(xml.data(), xml.size(), root, "deep"));
    EXPECT_TRUE(root.isNull());
    EXPECT_TRUE(capture.contains("nesting"));
}

TEST(PropertyListDate, ConvertsIsoTimesToSecondsSince1970AndBack) {
    const std::pair<const char*, double> valid[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2001-01-01T00:00:00Z", 978307200},
        {"1969-12-31T23:59:59Z", -1},
        {"2000-02-29T12:30:05Z", 951827405},
        {"0001-01-01T00:00:00Z", -62135596800},
        {"9999-12-31T23:59:59Z", 253402300799},
    };
    for (const auto& [text, seconds] : valid) {
        SCOPED_TRACE(text);
        // Starts at 1, which no row expects; starting at 0 would let the 1970 row pass even if
        // parseDate wrote nothing.
        double parsedSeconds = 1;
        ASSERT_TRUE(PropertyList::parseDate(text, parsedSeconds));
        EXPECT_DOUBLE_EQ(parsedSeconds, seconds);
        EXPECT_EQ(PropertyList::formatDate(seconds), text);
    }
    EXPECT_EQ(PropertyList::formatDate(0.75), "1970-01-01T00:00:00Z");
    // Fractions round down, not toward zero: -0.25 becomes -1, the last second of 1969, where
    // truncation would give 1970.
    EXPECT_EQ(PropertyList::formatDate(-0.25), "1969-12-31T23:59:59Z");

    // Each text breaks one rule: 29 February in a common year, month 13, a space for the "T", no
    // "Z", hour 24, a one-digit month, no text at all.
    const char* invalid[] = {"2001-02-29T00:00:00Z",
                             "2001-13-01T00:00:00Z",
                             "2001-01-01 00:00:00Z",
                             "2001-01-01T00:00:00",
                             "2001-01-01T24:00:00Z",
                             "2001-1-01T00:00:00Z",
                             ""};
    for (const char* text : invalid) {
        SCOPED_TRACE(text);
        double unused = 0;
        EXPECT_FALSE(PropertyList::parseDate(text, unused));
    }
}

}  // namespace
}  // namespace stage
