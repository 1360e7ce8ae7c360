// The design document as text: a full document reads back equal, and what
// cannot be trusted is refused with a message (a newer version, picture
// names that are not content names or not listed, paths outside the pack,
// wrong shapes and types).
#include <gtest/gtest.h>

#include <string>

#include "model/DesignDocument.h"

namespace {

// The refusal test edits this document's JSON by searching for literal text such as the page, the
// thumbnail or the first sticker's path. Changing a value here therefore means changing the
// matching row there. Only the second hand and its fourth nail are filled in, so untouched hands
// and nails have to survive the round trip too.
DesignDocument sample() {
    DesignDocument d;
    d.theme = "wedding";
    d.background = "game/kits/bg/wedding/002.png";
    d.skin = 3;
    d.currentHand = 2;
    // Too large for 32 bits, so a narrower integer anywhere on the way would change it.
    d.savedAt = 1799999999123;
    const std::string wrap = "0123456789abcdef.png", paint = "fedcba9876543210.png";
    d.thumbnail = paint;
    // Pictures that the nail and the thumbnail refer to must be listed here, or reading the
    // document back is refused.
    d.pictures[wrap] = {60, 80};
    d.pictures[paint] = {200, 300};
    DesignHand& h = d.hands[1];
    h.page = 2;
    h.finger = 4;
    h.ownDesign = true;
    h.theme = "live";
    h.category = "pure_color";
    h.categoryFiles["bg"] = "game/kits/bg/live/001.png";
    h.layoutSprites["rings"] = {{"game/kits/rings/live/002.png", true, true},
                                {"base/none.png", false, false}};
    DesignNail& n = h.nails[3];
    n.visible = false;
    n.sprites["nail_shape"] = {"game/kits/nail/002.png", true, true};
    n.clips["nail_wrap"] = {wrap, true, 0.5f, 1.0f, 12.25f, -3.5f, true};
    n.painting = paint;
    n.composed = paint;
    // 33.3 and 0.7 have no exact binary form, so the text must carry enough digits to give the
    // same float back.
    n.stickers = {{"game/kits/diamond/live/002.png", -12.5f, 140.0f, 33.3f, 0.7f, 0.7f},
                  {"game/kits/diamond/live/005.png", 1, 2, -90, 1.2f, 0.4f}};
    n.dots = {{"game/kits/flowerPrint/dot/002/002_001.png", 10.5f, 20.25f, 11.5f, 21.25f}};
    n.hasDotPicture = true;
    n.dotPicture = "game/kits/flowerPrint/dot/002/002_001.png";
    return d;
}

TEST(DesignDocument, AFullDocumentReadsBackEqual) {
    DesignDocument d = sample();
    DesignDocument back;
    std::string error;
    ASSERT_TRUE(DesignDocument::fromJson(d.toJson(), back, error)) << error;
    EXPECT_EQ(back, d);
    // Writing the copy out again must give identical text, which also checks that the order and
    // number format are stable.
    EXPECT_EQ(back.toJson(), d.toJson());
}

TEST(DesignDocument, RefusesWhatItCannotTrust) {
    const std::string good = sample().toJson();
    // Changes the first match in a fresh copy of the good text, so each row has one defect. A
    // search text that is missing fails the test by itself; otherwise the row would quietly try
    // the undamaged document.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    // The message is matched as a part of the error, which proves that the row was refused for its
    // own reason. The rows on list shape put an extra element in front, leaving six entries in
    // nails and three in hands.
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"not JSON", "{\"version\":1,", "not a JSON object"},
        {"no version", replaced("\"version\":1", "\"versio\":1"), "no version"},
        {"a newer version", replaced("\"version\":1", "\"version\":2"), "newer version"},
        {"a picture path",
         replaced("\"thumbnail\":\"fedcba9876543210.png\"", "\"thumbnail\":\"../../secret.png\""),
         "not a picture of the design"},
        {"an unlisted picture",
         replaced("\"thumbnail\":\"fedcba9876543210.png\"", "\"thumbnail\":\"aaaaaaaaaaaaaaaa.png\""),
         "not listed"},
        {"a path leaving the pack", replaced("game/kits/diamond/live/002.png", "game/../../etc/passwd"),
         "not a path in the pack"},
        {"an absolute path", replaced("game/kits/bg/live/001.png", "/etc/passwd"), "not a path in the pack"},
        {"a picture name with a folder",
         replaced("\"0123456789abcdef.png\":[", "\"a/0123456789abcdef.png\":["),
         "not a picture of the design"},
        {"a silly picture size", replaced("[200,300]", "[0,300]"), "no sensible size"},
        {"a page out of range", replaced("\"page\":2", "\"page\":7"), "out of range"},
        {"four nails", replaced("\"nails\":[{", "\"nails\":[5,{"), "five nails"},
        {"one hand", replaced("\"hands\":[", "\"hands\":[{},"), "two hands"},
        {"a flag of the wrong type", replaced("\"ownDesign\":true", "\"ownDesign\":\"yes\""), "wrong type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared anew for every row, so an error left from an earlier one cannot satisfy the
        // check.
        DesignDocument out;
        std::string error;
        EXPECT_FALSE(DesignDocument::fromJson(c.text, out, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(DesignDocument, ContentNamesFollowThePixelsAndPathsStayInThePack) {
    // Eight bytes make two pixels of four bytes. The arrays differ only in the last byte, so the
    // name must depend on the data to its end. The same bytes as 2 by 1 and as 1 by 2 must also
    // get different names.
    unsigned char a[8] = {1, 2, 3, 4, 5, 6, 7, 8}, b[8] = {1, 2, 3, 4, 5, 6, 7, 9};
    std::string name = DesignDocument::contentName(2, 1, a, 8);
    EXPECT_TRUE(DesignDocument::isContentName(name));
    EXPECT_EQ(name, DesignDocument::contentName(2, 1, a, 8));
    EXPECT_NE(name, DesignDocument::contentName(2, 1, b, 8));
    EXPECT_NE(name, DesignDocument::contentName(1, 2, a, 8));
    // Upper-case hex digits, another extension and a folder in front are each enough to refuse a
    // name.
    for (const char* bad : {"", "0123456789ABCDEF.png", "0123456789abcdef.jpg", "../0123456789abcdef.png"})
        EXPECT_FALSE(DesignDocument::isContentName(bad)) << bad;
    // A "." segment is refused as well as "..", and so is a backslash path, even where the result
    // would stay inside the pack.
    for (const char* bad : {"", "/abs.png", "a/../../b.png", "a/./b.png", "..\\b.png"})
        EXPECT_FALSE(DesignDocument::isPackPath(bad)) << bad;
    EXPECT_TRUE(DesignDocument::isPackPath("game/kits/a.png"));
}

}  // namespace
