/*
 * Tables of inputs and expected results pin down how the string, file-name and list helpers of
 * RVUtils treat odd input as well as ordinary input. Most tests walk a local Case array under
 * SCOPED_TRACE, so a failing row is reported with its input. Output parameters often start with a
 * known value, which shows whether a helper appends, overwrites or leaves them alone. Arrays that
 * a helper allocates go back to the matching delete or release helper at the end of the check.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/utils/RVUtils.h"
#include "support/LogCapture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST(RVUtilsText, SplitTreatsARunOfDelimitersAsOne) {
    struct Case {
        const char* text;
        const char* delimiters;
        std::vector<std::string> pieces;
    };
    // A leading delimiter gives one empty piece and a trailing one gives nothing, so ",a,,b,"
    // becomes "", "a", "b". Text that is empty or all delimiters still gives a single empty piece,
    // never an empty list. Each character of the delimiter string counts on its own, as " |"
    // shows.
    const Case cases[] = {
        {",a,,b,", ",", {"", "a", "b"}},
        {"a b|c", " |", {"a", "b", "c"}},
        {"abc", ",", {"abc"}},
        {"", ",", {""}},
        {",,,", ",", {""}},
        {"a,,", ",", {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The entry already in the vector must survive, because split appends its pieces and does
        // not clear the output first.
        std::vector<std::string> pieces{"kept"};
        RVUtils::split(c.text, c.delimiters, pieces);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(pieces, expected);
    }
}

TEST(RVUtilsText, ParseIntStringReadsCommaSeparatedIntegers) {
    struct Case {
        const char* text;
        std::vector<int> values;
    };
    // An empty field and an unreadable one differ. "1,,2" gives 1, 0 and stops there, so the 2 is
    // lost, while "10,x,3" reads x as 0 and carries on to 3. A trailing comma adds no value.
    const Case cases[] = {
        {"1,2,3", {1, 2, 3}},   {"7", {7}}, {"1,2,", {1, 2}}, {"1,,2", {1, 0}}, {"", {}}, {"-4,12", {-4, 12}},
        {"10,x,3", {10, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> values;
        RVUtils::parseIntString(c.text, values);
        EXPECT_EQ(values, c.values);
    }
}

// endWith looks at where the part first occurs, not at the tail of the text. In "a.png.png" the
// first ".png" sits at index 1 and ends at 5 of 9 characters, so the answer is false.
TEST(RVUtilsText, PrefixAndSuffixUseTheFirstOccurrence) {
    struct Case {
        const char* text;
        const char* part;
        bool starts;
        bool ends;
    };
    const Case cases[] = {
        {"a.png", ".png", false, true},
        {"a.png.png", ".png", false, false},  // the suffix occurs earlier
                                              // too
        {"pic.png", "pic", true, false},
        {"png", "png", true, true},
        {"ab", "abc", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.part);
        EXPECT_EQ(RVUtils::startWith(c.text, c.part), c.starts);
        EXPECT_EQ(RVUtils::endWith(c.text, c.part), c.ends);
    }
    EXPECT_TRUE(RVUtils::equals("a", "a"));
    EXPECT_FALSE(RVUtils::equals(std::string("a"), std::string("b")));
}

TEST(RVUtilsText, ReplaceChangesTheFirstOccurrenceAndReplaceAllEveryOne) {
    std::string text = "a-b-c";
    EXPECT_TRUE(RVUtils::replace(text, "-", "+"));
    EXPECT_EQ(text, "a+b-c");
    // A pattern that is not found is reported through the return value.
    EXPECT_FALSE(RVUtils::replace(text, "#", "+"));
    EXPECT_EQ(RVUtils::replace("x.png", ".png", ".jpg"), "x.jpg");

    std::string all = "aab";
    RVUtils::replaceAll(all, "ab", "b");  // repeated from the start: aab -> ab -> b
    EXPECT_EQ(all, "b");

    // Replacements that hold the pattern, or an empty pattern, would loop for ever.
    std::string growing = "a.a";
    // Here each "a" of the input is replaced once and the inserted text is not searched again,
    // giving "aa.aa". The "aab" case above does need the repeat, since a single pass would stop at
    // "ab".
    RVUtils::replaceAll(growing, "a", "aa");
    EXPECT_EQ(growing, "aa.aa");
    std::string same = "abc";
    RVUtils::replaceAll(same, "", "x");
    EXPECT_EQ(same, "abc");
}

TEST(RVUtilsText, NumbersAreZeroPadded) {
    std::string text = "item";
    RVUtils::stringAddInt(text, 7, 3);
    EXPECT_EQ(text, "item007");
    // The width is a minimum: 7 in width 3 is padded to 007, but 1234 in width 2 keeps all its
    // digits.
    EXPECT_EQ(RVUtils::stringAddInt("n", 1234, 2), "n1234");
    // A null extension falls back to ".png".
    EXPECT_EQ(RVUtils::createFileName("p/x_", 5, 2, nullptr), "p/x_05.png");
    EXPECT_EQ(RVUtils::createFileName("p/x_", 5, 3, ".jpg"), "p/x_005.jpg");
    EXPECT_EQ(RVUtils::createFileNameSuffix("p/", 1, 2, 2), "p/01-02.png");

    // Three names numbered from 9 with two digits: f09, f10, f11. The run crosses from one digit
    // to two, so the padding has to be worked out per name. The count given to deleteFileList
    // matches the one used here.
    char** list = RVUtils::createFileList("anim/f", 3, 9, 2);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list[0], "anim/f09.png");
    EXPECT_STREQ(list[2], "anim/f11.png");
    RVUtils::deleteFileList(list, 3);

    // Names are cut at 99 characters, without an error. The prefix alone is 150 long, so the
    // number and the extension are lost as well.
    char** longNames = RVUtils::createFileList(std::string(150, 'x').c_str(), 1, 0, 1);
    EXPECT_EQ(std::string(longNames[0]).size(), 99u);
    RVUtils::deleteFileList(longNames, 1);
}

TEST(RVUtilsText, PositionsAndColoursAreReadFromTheirTextForms) {
    struct Case {
        const char* text;
        float x, y;
    };
    const Case cases[] = {
        {"{12.5,-3}", 12.5f, -3},
        {"{1,2}", 1, 2},
        {"(4,5)", 4, 5},    // the first and last characters are skipped whatever they are
        {"nocomma", 9, 9},  // unchanged
        {"{,}", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both start at 9, a value no parsed row expects, so the "nocomma" row can tell untouched
        // outputs from outputs set to 0.
        float x = 9, y = 9;
        RVUtils::parsePositionString(c.text, x, y);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
    }
    float x = 9, y = 9;
    RVUtils::parsePositionCString(nullptr, x, y);
    EXPECT_FLOAT_EQ(x, 9);

    EXPECT_EQ(RVUtils::parseColorString("255|128|0"), stage::Color3B(255, 128, 0));
    EXPECT_EQ(RVUtils::parseColorString("256|-1|7"), stage::Color3B(0, 255, 7));  // truncated to a byte
    // With fewer than three fields the whole colour becomes black; the 255 and 128 that were
    // readable are not kept.
    EXPECT_EQ(RVUtils::parseColorString("255|128"), stage::Color3B(0, 0, 0));
    EXPECT_EQ(RVUtils::parseColorString(""), stage::Color3B(0, 0, 0));
}

TEST(RVUtilsFileNames, PathNameAndNumberFollowTheLastSlashAndDot) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        int number;
    };
    // The number is -1 when the path has no "/" or no "." after the last one, and 0 when the name
    // is there but is not numeric. "012" is read as decimal 12 despite its leading zero.
    const Case cases[] = {
        {"a/b/012.png", "a/b/", "012.png", 12},
        {"012.png", "", "012.png", -1},  // no "/"
        {"a/b/012", "a/b/", "012", -1},  // no "."
        {"a/name.png", "a/", "name.png", 0},
        {"a.d/12", "a.d/", "12", -1},  // the only "." is in a folder
        {"a/", "a/", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(RVUtils::getFilePath(c.path), c.folder);
        EXPECT_EQ(RVUtils::getFileName(c.path), c.name);
        EXPECT_EQ(RVUtils::getFileNameNo(c.path), c.number);
    }
}

TEST(RVUtilsFileNames, SuffixesAreInsertedBeforeTheExtension) {
    struct Case {
        const char* path;
        const char* separator;
        const char* text;
        const char* removed;
        const char* added;
    };
    // Adding first removes the last suffix, then inserts the new one: "a/b_2.png" becomes
    // "a/b.png" and then "a/b_5.png". Just one suffix goes, so "a/b_1_2.png" keeps its "_1". The
    // separator counts only between the last "/" and the last ".".
    const Case cases[] = {
        {"a/b_2.png", "_", "5", "a/b.png", "a/b_5.png"},
        {"a/b.png", "_", "selected", "a/b.png", "a/b_selected.png"},
        {"a_x/b.png", "_", "s", "a_x/b.png", "a_x/b_s.png"},  // the suffix in a folder is not the file's
        {"a/b", "_", "s", "a/b", "a/b"},                      // no extension: unchanged
        {"a/b.png_x", "_", "s", "a/b.png_x", "a/b_s.png_x"},  // the suffix after the last "." stays
        {"a/b_1_2.png", "_", "3", "a/b_1.png", "a/b_1_3.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(RVUtils::removeFileSuffix(c.path, c.separator), c.removed);
        EXPECT_EQ(RVUtils::addFileSuffix(c.path, c.separator, std::string(c.text)), c.added);
    }
    EXPECT_EQ(RVUtils::addFileSuffix("a/b_2.png", "_", 10), "a/b_10.png");
}

TEST(RVUtilsLists, ConversionsKeepOrder) {
    std::vector<std::string> to{"x", "y"};
    // With false the new items go in front of the existing ones, still in their own order; with
    // true they go to the end.
    RVUtils::vectorCopy({"a", "b"}, to, false);
    EXPECT_THAT(to, ElementsAre("a", "b", "x", "y"));
    RVUtils::vectorCopy({"c"}, to, true);
    EXPECT_THAT(to, ElementsAre("a", "b", "x", "y", "c"));

    // Five slots, one for each string now in the list.
    const char* out[5];
    RVUtils::vectorToArray(to, out);
    std::vector<std::string> back;
    RVUtils::arrayToVector(out, 5, back);
    EXPECT_EQ(back, to);

    stage::Color3B red(255, 0, 0);
    stage::Color3B* colors[] = {&red};
    stage::Color3B** copy = RVUtils::cloneColorArray(colors, 1);
    ASSERT_NE(copy, nullptr);
    // The clone must hold its own colour objects, equal in value but at other addresses, so
    // deleting the copy cannot touch the local red.
    EXPECT_NE(copy[0], &red);
    EXPECT_EQ(*copy[0], red);
    RVUtils::deleteColorArray(copy, 1);

    stage::Point p(1, 2);
    std::vector<stage::Point*> points{&p};
    // The vector is allocated with new because releaseCcpArray takes a pointer to it; nothing here
    // uses it after that call.
    auto* cloned = new std::vector<stage::Point*>(RVUtils::cloneCcpArray(points));
    ASSERT_EQ(cloned->size(), 1u);
    EXPECT_NE((*cloned)[0], &p);
    EXPECT_EQ(*(*cloned)[0], p);
    RVUtils::releaseCcpArray(cloned);
}

}  // namespace
