/*
 * Checks the string and list helpers of DNGlobal: splitting, cutting out a range, random picking,
 * shuffling and filtering. The list tests share five strings, "a" to "e", built afresh for each
 * test, and compare results mostly as plain text. The random tests set the shared generator's seed
 * first, since its state outlives a single call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/DNGlobal.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/Random.h"

namespace varnelle::test {
namespace {

// Copies the text out in list order, so that lists holding different objects can be compared by
// content.
std::vector<std::string> texts(const stage::Vector<stage::String*>& list) {
    std::vector<std::string> out;
    for (size_t i = 0; i < list.size(); ++i) out.push_back(list.at(i)->getString());
    return out;
}

class DNGlobalTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* t : {"a", "b", "c", "d", "e"}) items.pushBack(stage::String::create(t));
    }
    // The list is emptied before the pool is drained, so it holds no strings by then.
    void TearDown() override {
        items.clear();
        stage::AutoreleasePool::getInstance()->drain();
    }
    stage::Vector<stage::String*> items;
};

// Each character of the separator text splits on its own: "_./" cuts "game/hand_left.png" at the
// slash, the underscore and the dot. With no separators the text stays one piece, and a null text
// gives an empty list.
TEST_F(DNGlobalTest, SplittingDropsEmptyPiecesBetweenAnySeparators) {
    struct Case {
        const char* text;
        const char* separators;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"nail##wedding", "#", {"nail", "wedding"}},
        {"color#summer#003.png", "#", {"color", "summer", "003.png"}},
        {"game/hand_left.png", "_./", {"game", "hand", "left", "png"}},
        {"##", "#", {}},
        {"", "#", {}},
        {"whole", "", {"whole"}},
        {"#edge#", "#", {"edge"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(texts(DNGlobal::stringSeparatorByString(c.text, c.separators)), c.pieces);
    }
    EXPECT_TRUE(DNGlobal::stringSeparatorByString(nullptr, "#").empty());
}

// Both ends are inclusive indexes: 4..5 of "20260319" is "03", and 7..7 is the last digit. An end
// of 8, a negative start or a start after the end gives an empty text.
TEST_F(DNGlobalTest, SubStringNeedsBothEndsInsideTheText) {
    struct Case {
        int start;
        int end;
        const char* expected;
    };
    const Case cases[] = {{4, 5, "03"}, {0, 3, "2026"}, {7, 7, "9"}, {6, 8, ""}, {-1, 2, ""}, {5, 4, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
        EXPECT_EQ(DNGlobal::getSubString("20260319", c.start, c.end), c.expected);
    }
}

TEST_F(DNGlobalTest, RandomPicksAreDistinctElementsOfTheInput) {
    stage::Random48::shared().setSeed(7);
    // Asking for six of five elements gives no list at all, not a shorter one.
    EXPECT_FALSE(DNGlobal::randomPickFromArray(items, 6).has_value());
    auto picked = DNGlobal::randomPickFromArray(items, 3);
    ASSERT_TRUE(picked.has_value());
    ASSERT_EQ(picked->size(), 3u);
    std::vector<std::string> got = texts(*picked);
    // Sorting comes first because std::unique only finds equal neighbours.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(std::unique(got.begin(), got.end()), got.end());
    for (size_t i = 0; i < picked->size(); ++i) EXPECT_TRUE(items.contains(picked->at(i)));

    auto shuffled = DNGlobal::disruptOrderInArray(items);
    std::vector<std::string> all = texts(shuffled);
    std::sort(all.begin(), all.end());
    // The input is already in alphabetical order, so the sorted shuffle must equal it if nothing
    // was lost or doubled.
    EXPECT_EQ(all, texts(items));
    EXPECT_EQ(texts(items), (std::vector<std::string>{"a", "b", "c", "d", "e"}));  // input untouched
}

// Five elements have only 120 orders, so two seeds could give the same one; the unequal results
// hold for the seeds used here.
TEST_F(DNGlobalTest, RandomPicksFollowTheSeededGenerator) {
    stage::Random48::shared().setSeed(42);
    std::vector<std::string> first = texts(DNGlobal::disruptOrderInArray(items));
    EXPECT_NE(first, texts(items));  // a shuffle that hands its input back fails here
    stage::Random48::shared().setSeed(42);
    EXPECT_EQ(texts(DNGlobal::disruptOrderInArray(items)), first);
    stage::Random48::shared().setSeed(43);
    EXPECT_NE(texts(DNGlobal::disruptOrderInArray(items)), first);
}

// The other list holds "d", "b" and a new "a"; only the first two are the input's own objects, so
// "a" stays.
TEST_F(DNGlobalTest, FilterKeepsTheOrderAndComparesIdentity) {
    stage::Vector<stage::String*> other;
    other.pushBack(items.at(3));
    other.pushBack(items.at(1));
    other.pushBack(stage::String::create("a"));  // equal text, another object
    EXPECT_EQ(texts(DNGlobal::filterArrayNotContain(&items, &other)),
              (std::vector<std::string>{"a", "c", "e"}));
    // A null exclusion list removes nothing, while a null input gives an empty result.
    EXPECT_EQ(
        texts(DNGlobal::filterArrayNotContain(&items, static_cast<stage::Vector<stage::String*>*>(nullptr))),
        texts(items));
    EXPECT_TRUE(DNGlobal::filterArrayNotContain(static_cast<stage::Vector<stage::String*>*>(nullptr), &other)
                    .empty());
}

}  // namespace
}  // namespace varnelle::test
