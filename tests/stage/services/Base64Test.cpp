/*
 * Checks the Base64 codec both ways: known plain and encoded pairs, lenient decoding, malformed
 * text, and round trips over the byte range. Decoding reports success through its return value and
 * hands the bytes back through an output argument, so the tests look at both.
 */
#include <gtest/gtest.h>

#include "stage/services/Base64.h"

namespace stage {
namespace {

ByteVector bytesOf(const std::string& text) { return ByteVector(text.begin(), text.end()); }

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(Base64::encode(bytesOf(plain)), encoded);
        // Starts with stale bytes, so a decoder that appends instead of replacing fails: "f" must
        // give one byte, not four.
        ByteVector decoded{1, 2, 3};
        ASSERT_TRUE(Base64::decode(encoded, decoded));
        EXPECT_EQ(decoded, bytesOf(plain));
    }
}

TEST(Base64, DecodingSkipsWhitespaceAndAcceptsMissingPadding) {
    const std::pair<const char*, const char*> cases[] = {
        {"Zm9v\nYmFy\n", "foobar"}, {"\t Z m 8 = \r\n", "fo"}, {"Zm9vYmE", "fooba"}, {"Zg", "f"},
        {"Zm9v\n  Yg==\n", "foob"},
    };
    for (const auto& [encoded, plain] : cases) {
        SCOPED_TRACE(encoded);
        ByteVector decoded;
        ASSERT_TRUE(Base64::decode(encoded, decoded));
        EXPECT_EQ(decoded, bytesOf(plain));
    }
}

TEST(Base64, RejectsTextNoEncoderProduces) {
    // Each text breaks a length, padding or alphabet rule. "Zm9vY", for example, is one full group
    // plus a single character, which carries 6 bits and cannot make a byte.
    const char* cases[] = {
        "Zm9v!", "Z", "Zm9vY", "Zg=a", "=Zg=", "Zg===", "Zm9=v", "Zg=", "Zm9vYmFy=", "Zm-v"};
    for (const char* encoded : cases) {
        SCOPED_TRACE(encoded);
        ByteVector decoded{9};
        EXPECT_FALSE(Base64::decode(encoded, decoded));
        EXPECT_TRUE(decoded.empty());
    }
}

TEST(Base64, RoundTripsEveryByteAtEveryTailLength) {
    ByteVector all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(255 - i));
    // The lengths leave different remainders modulo 3, the size of an input group: 254 leaves 2,
    // 255 leaves 0 and 256 leaves 1.
    for (size_t length :
         {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{254}, size_t{255}, size_t{256}}) {
        SCOPED_TRACE(length);
        ByteVector input(all.begin(), all.begin() + static_cast<long>(length));
        ByteVector output;
        ASSERT_TRUE(Base64::decode(Base64::encode(input), output));
        EXPECT_EQ(output, input);
    }
}

}  // namespace
}  // namespace stage
