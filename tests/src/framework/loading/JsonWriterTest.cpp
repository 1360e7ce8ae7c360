// The JSON writer against the reader: what it writes reads back to the same
// values (escapes, shortest round-tripping numbers, nesting, empty members).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/loading/Json.h"
#include "framework/loading/JsonWriter.h"

namespace {

// Builds JSON with chained JsonWriter calls, then parses the text with the reader to show that
// values survive the trip. The first test also fixes the exact output, because a matching fault in
// both halves would cancel out. Every begin call must be paired with its end call before
// isComplete answers true. The parsed roots are raw pointers, so each test disposes of its own.
TEST(JsonWriter, WritesCompactTextTheReaderReadsBack) {
    kp::JsonWriter w;
    w.beginObject().key("name").value("a \"quoted\"\\ line\nnext\t\x01 é").key("n").value(-42);
    w.key("list")
        .beginArray()
        .value(true)
        .value(false)
        .nullValue()
        .beginObject()
        .endObject()
        .beginArray()
        .endArray();
    // Closes the list opened above; only then may the object take its next key.
    w.endArray().key("x").value(0.1f).endObject();
    ASSERT_TRUE(w.isComplete());
    EXPECT_EQ(w.text(),
              "{\"name\":\"a \\\"quoted\\\"\\\\ line\\nnext\\t\\u0001 é\",\"n\":-42,"
              "\"list\":[true,false,null,{},[]],\"x\":0.1}");

    kp::Json* root = kp::Json_create(w.text().c_str());
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(kp::Json_getString(root, "name", ""), "a \"quoted\"\\ line\nnext\t\x01 é");
    EXPECT_EQ(kp::Json_getInt(root, "n", 0), -42);
    EXPECT_EQ(kp::Json_getSize(kp::Json_getItem(root, "list")), 5);
    // Compared exactly, since the short text 0.1 must give back the same float.
    EXPECT_EQ(kp::Json_getFloat(root, "x", 0), 0.1f);
    kp::Json_dispose(root);
}

TEST(JsonWriter, FloatsReadBackBitForBitAndNonFiniteBecomesZero) {
    // Covers both zeros, a repeating fraction and magnitudes near the ends of the float range.
    const float values[] = {0.0f, -0.0f, 1.0f / 3.0f, 123456.789f, 1e-30f, 3.4e38f, -7.25f, 0.7f};
    kp::JsonWriter w;
    w.beginArray();
    for (float v : values) w.value(v);
    w.value(std::numeric_limits<float>::infinity()).value(std::nanf(""));
    w.endArray();
    kp::Json* root = kp::Json_create(w.text().c_str());
    ASSERT_NE(root, nullptr);
    int i = 0;
    for (float v : values) {
        SCOPED_TRACE(v);
        EXPECT_EQ(kp::Json_getItemAt(root, i++)->valueFloat, v);
    }
    // JSON has no infinity or NaN, so both were written as 0.
    EXPECT_EQ(kp::Json_getItemAt(root, i++)->valueFloat, 0.0f);
    EXPECT_EQ(kp::Json_getItemAt(root, i)->valueFloat, 0.0f);
    kp::Json_dispose(root);
}

TEST(JsonWriter, IncompleteUntilEveryLevelIsEnded) {
    kp::JsonWriter w;
    // A writer without any value is not complete, although no level is open.
    EXPECT_FALSE(w.isComplete());
    w.beginObject().key("a").beginArray();
    EXPECT_FALSE(w.isComplete());
    w.endArray().endObject();
    EXPECT_TRUE(w.isComplete());
}

}  // namespace
