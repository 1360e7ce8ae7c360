/*
 * Checks the variant type used for loose data and the random generator. A Value converts between
 * scalar kinds instead of failing, and its dictionary keeps insertion order and is copied in
 * depth. The generator has to reproduce the C library's drand48 family number for number.
 */
#include <gtest/gtest.h>

#include "stage/base/Random.h"
#include "stage/base/Value.h"

namespace stage {
namespace {

// Text is read by its content: "false" is false although it is not empty, while "0.25" is true
// even though its int value is cut to 0.
TEST(Value, ScalarConversions) {
    struct Case {
        Value v;
        bool b;
        int i;
        double d;
        std::string s;
    } cases[] = {
        {Value(), false, 0, 0, ""},
        {Value(true), true, 1, 1, "true"},
        {Value(12), true, 12, 12, "12"},
        {Value(2.5), true, 2, 2.5, "2.5"},
        {Value("7"), true, 7, 7, "7"},
        {Value("false"), false, 0, 0, "false"},
        {Value("0.25"), true, 0, 0.25, "0.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(c.v.asBool(), c.b);
        EXPECT_EQ(c.v.asInt(), c.i);
        EXPECT_DOUBLE_EQ(c.v.asDouble(), c.d);
        EXPECT_EQ(c.v.asString(), c.s);
    }
}

TEST(Value, DictionaryKeepsInsertionOrderAndCopiesDeeply) {
    ValueMap map;
    map["zeta"] = 1;
    map["alpha"] = "two";
    map["mid"] = ValueVector{Value(1), Value(2)};
    EXPECT_EQ(map.keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));

    Value original(map);
    Value copy = original;
    // Changes a list two levels down in the copy; shared storage would let the third element
    // appear in the original as well.
    copy.asValueMap()["mid"].asValueVector().push_back(Value(3));
    EXPECT_EQ(original.asValueMap().at("mid").asValueVector().size(), 2u);
    EXPECT_NE(original, copy);

    map.erase("zeta");
    EXPECT_EQ(map.keys(), (std::vector<std::string>{"alpha", "mid"}));
    // Erasing the first entry moves up those behind it, so a lookup by key must still find the
    // right one.
    EXPECT_EQ(map.at("mid").asValueVector().size(), 2u);
    // A missing key gives a null value here, where std::map::at would throw.
    EXPECT_TRUE(map.at("missing").isNull());
}

TEST(Random48, MatchesTheCLibraryGenerator) {
    Random48 ours(12345);
    srand48(12345);
    // Doubles and longs are drawn in turn, so each call must also advance the state by exactly as
    // much as its library counterpart.
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(ours.nextDouble(), drand48());
        EXPECT_EQ(ours.nextLong(), lrand48());
    }
}

}  // namespace
}  // namespace stage
