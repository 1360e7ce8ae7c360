// The atlas text reader on small texts in the forms packing tools write
// (carriage returns, pages without size lines or without the leading blank
// line, rotated and trimmed regions, nine-patch lines, the newer one-line
// forms), what it refuses, and the corners and texture coordinates a region
// attachment takes from a region.
#include <gtest/gtest.h>

#include <string>

#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/render/Texture2D.h"
#include "stage/skeleton/Atlas.h"
#include "stage/skeleton/RegionAttachment.h"
#include "stage/skeleton/Skeleton.h"
#include "support/LogCapture.h"

namespace {

using stage::skeleton::Atlas;
using stage::skeleton::AtlasRegion;

// Passes no texture callback, so pages stay unbound and only the text is examined. The result is
// null when the text is refused.
std::unique_ptr<Atlas> read(const std::string& text) {
    return Atlas::createFromText(text, "dir/", nullptr, "test");
}

TEST(Atlas, ReadsCarriageReturnsRotationTrimAndNinePatchLines) {
    auto atlas = read(
        "\r\nbottle.png\r\nsize: 64,32\r\nformat: RGBA4444\r\nfilter: Nearest,Nearest\r\nrepeat: none\r\n"
        "body\r\n  rotate: true\r\n  xy: 2, 4\r\n  size: 10, 20\r\n  split: 1, 2, 3, 4\r\n  pad: 0, 1, 0, "
        "1\r\n"
        "  orig: 12, 22\r\n  offset: 1, 1\r\n  index: -1\r\n"
        "cap\r\n  rotate: false\r\n  xy: 30, 0\r\n  size: 8.0, 8.0\r\n  orig: 8, 8\r\n  offset: 0, 0\r\n"
        "  index: 3\r\n");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->getPages().size(), 1u);
    const auto& page = atlas->getPages()[0];
    EXPECT_EQ(page.name, "bottle.png");
    // The folder passed to createFromText is put in front of the page name as it stands, so it
    // must bring its own "/".
    EXPECT_EQ(page.path, "dir/bottle.png");
    EXPECT_EQ(page.width, 64);
    EXPECT_EQ(page.height, 32);
    EXPECT_EQ(page.format, "RGBA4444");
    EXPECT_FALSE(page.linearFilter);
    EXPECT_FALSE(page.repeat);

    const AtlasRegion* body = atlas->findRegion("body");
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->rotate);
    // Width and height stay those of the upright picture; only the texture coordinates below take
    // the turn into account.
    EXPECT_EQ(body->width, 10);
    EXPECT_EQ(body->height, 20);
    EXPECT_EQ(body->originalWidth, 12);
    EXPECT_EQ(body->offsetY, 1);
    ASSERT_TRUE(body->hasSplits);
    // The four numbers of "split: 1, 2, 3, 4" are kept in file order, so index 3 holds 4.
    EXPECT_EQ(body->splits[3], 4);
    ASSERT_TRUE(body->hasPads);
    EXPECT_EQ(body->pads[1], 1);
    // Turned: it occupies 20 x 10 pixels of the page.
    EXPECT_FLOAT_EQ(body->u, 2.0f / 64);
    EXPECT_FLOAT_EQ(body->v, 4.0f / 32);
    // The sides swap: the right edge is x 2 + height 20 = 22 of 64, the lower edge y 4 + width 10
    // = 14 of 32.
    EXPECT_FLOAT_EQ(body->u2, 22.0f / 64);
    EXPECT_FLOAT_EQ(body->v2, 14.0f / 32);

    const AtlasRegion* cap = atlas->findRegion("cap");
    ASSERT_TRUE(cap);
    // The file says "8.0", so sizes written with a decimal point are accepted.
    EXPECT_EQ(cap->width, 8);
    EXPECT_EQ(cap->index, 3);
    EXPECT_FALSE(cap->hasSplits);
}

TEST(Atlas, PagesWithoutSizeLinesTakeTheTextureSizeWhenBound) {
    // No blank first line, two pages, the second in the one-line form.
    auto atlas = read(
        "a.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\none\n  xy: 0, 0\n  size: 8, 4\n\n"
        "b.png\npma: true\ntwo\n  bounds: 4, 2, 4, 2\n  offsets: 1, 0, 6, 2\n");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->getPages().size(), 2u);
    // Without a size line the page size stays 0 until a texture supplies it.
    EXPECT_EQ(atlas->getPages()[0].width, 0);
    EXPECT_FALSE(atlas->areTexturesBound());

    const AtlasRegion* two = atlas->findRegion("two");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->page, 1);
    // The one-line form "bounds: 4, 2, 4, 2" lists x, y, width and height; "offsets: 1, 0, 6, 2"
    // lists the two offsets and then the original size.
    EXPECT_EQ(two->x, 4);
    EXPECT_EQ(two->originalWidth, 6);
    EXPECT_EQ(two->offsetX, 1);

    stage::RefPtr<stage::Texture2D> texture(stage::Texture2D::create());
    texture->initWithData(nullptr, 16, 8, true);
    // Taken as a baseline, so the later checks measure just the references the atlas adds and
    // gives back.
    const unsigned int held = texture->getReferenceCount();
    std::vector<std::string> asked;
    // The callback is asked once per page, in page order. Both pages get the same texture here,
    // and each holds its own reference to it.
    EXPECT_TRUE(atlas->bindTextures([&](const std::string& path) {
        asked.push_back(path);
        return texture.get();
    }));
    EXPECT_EQ(asked, (std::vector<std::string>{"dir/a.png", "dir/b.png"}));
    EXPECT_TRUE(atlas->areTexturesBound());
    EXPECT_EQ(atlas->getPageTexture(1), texture.get());
    EXPECT_EQ(texture->getReferenceCount(), held + 2);  // one per page
    EXPECT_EQ(atlas->getPages()[1].width, 16);
    // The region pointer was fetched before binding, so this also shows that binding updates
    // regions in place. With the 16 x 8 texture, u is 4 / 16 and v2 is (2 + 2) / 8.
    EXPECT_FLOAT_EQ(two->u, 4.0f / 16);
    EXPECT_FLOAT_EQ(two->v2, 4.0f / 8);
    // Destroying the atlas gives back both page references; it also ends the life of the region
    // that "two" points to.
    atlas.reset();
    EXPECT_EQ(texture->getReferenceCount(), held);
    // Drained after the last count, so the pool cannot change the reference count between the
    // checks.
    stage::AutoreleasePool::getInstance()->drain();
}

TEST(Atlas, DropsRegionsThatMakeNoSenseAndRefusesTextWithoutRegions) {
    struct Case {
        const char* region;
        const char* logged;
    };
    // In the first case the region ends at 60 + 8 = 68 on a page 64 wide. The last case has no
    // size line, which leaves the region without an area.
    const Case cases[] = {
        {"bad\n  xy: 60, 0\n  size: 8, 8\n", "outside its page"},
        {"bad\n  rotate: 180\n  xy: 0, 0\n  size: 8, 8\n", "rotation other than 0 or 90"},
        {"bad\n  xy: a lot\n  size: 8, 8\n", "unreadable xy"},
        {"bad\n  xy: 0, 0\n  size: 99999999999, 8\n", "unreadable size"},
        {"bad\n  xy: 0, 0\n", "no area"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        stage::test::LogCapture log;
        // A valid region follows each bad one, so the test also shows that dropping a region does
        // not disturb the reading of the next.
        auto atlas =
            read(std::string("\np.png\nsize: 64, 64\n") + c.region + "good\n  xy: 0, 0\n  size: 4, 4\n");
        ASSERT_TRUE(atlas);
        EXPECT_EQ(atlas->findRegion("bad"), nullptr);
        EXPECT_NE(atlas->findRegion("good"), nullptr);
        EXPECT_TRUE(log.contains(c.logged));
    }
    // A page with a size but no region is refused like empty text: the result is null, not an
    // empty atlas.
    for (const char* text : {"", "\n\n\n", "page.png\nsize: 4, 4\n", "\x01\x02\xff"}) {
        stage::test::LogCapture log;
        EXPECT_EQ(read(text), nullptr);
        EXPECT_TRUE(log.contains("not an atlas"));
    }
}

TEST(RegionAttachment, CornersFollowTheTrimAndTexCoordsFollowThePackingRotation) {
    auto atlas = read(
        "\np.png\nsize: 100, 100\nup\n  xy: 10, 20\n  size: 30, 40\n  orig: 40, 50\n  offset: 5, 10\n"
        "turned\n  rotate: true\n  xy: 50, 50\n  size: 30, 40\n");
    ASSERT_TRUE(atlas);
    stage::skeleton::BoneData boneData;
    stage::skeleton::Bone bone(&boneData);  // identity world transform at (0, 0)

    // 40 x 50 original shown at 80 x 100: the trimmed 30 x 40 part sits 10, 20 in from the bottom-left.
    stage::skeleton::RegionAttachment up("up", "up");
    up.setRegion(atlas.get(), atlas->findRegion("up"));
    up.width = 80;
    up.height = 100;
    up.x = 1;
    // Called after size and position are set, since the corner offsets are worked out from them.
    up.updateOffset();
    float v[8];
    up.computeWorldVertices(bone, v);
    // Corners run bottom-left, bottom-right, top-right, top-left. The full picture is centred on x
    // = 1, so its left edge is 1 - 40 = -39 and its bottom -50. The scale of 2 turns the trim of
    // 5, 10 into 10, 20 and the 30 x 40 part into 60 x 80, giving x from -29 to 31 and y from -30
    // to 50.
    const float expected[8] = {-39 + 10, -50 + 20, -39 + 10 + 60, -30, -39 + 10 + 60, -30 + 80, -29, 50};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(v[i], expected[i]) << i;

    float uv[8];
    up.computeUVs(uv);
    // The region covers x 10 to 40 and y 20 to 60 of a 100-pixel page. v grows downward, so the
    // bottom corners have the larger v, 0.6.
    const float upright[8] = {0.1f, 0.6f, 0.4f, 0.6f, 0.4f, 0.2f, 0.1f, 0.2f};  // bl, br, tr, tl
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(uv[i], upright[i]) << i;

    // Stored turned clockwise (40 x 30 in the page): the picture's top-left is the stored top-right.
    stage::skeleton::RegionAttachment turned("turned", "turned");
    turned.setRegion(atlas.get(), atlas->findRegion("turned"));
    // Works without a size or updateOffset, because texture coordinates depend on the region
    // alone.
    turned.computeUVs(uv);
    // Same corner order as above. The stored rectangle spans u 0.5 to 0.9 and v 0.5 to 0.8; the
    // picture's bottom-left is the stored top-left, and the other corners follow round from there.
    const float rotated[8] = {0.5f, 0.5f, 0.5f, 0.8f, 0.9f, 0.8f, 0.9f, 0.5f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(uv[i], rotated[i]) << i;
}

}  // namespace
