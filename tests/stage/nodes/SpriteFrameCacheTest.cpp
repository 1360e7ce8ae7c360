/*
 * Loads sprite sheets into the sprite frame cache and checks the frames, their names and the
 * sprites made from them. The tests write small property lists to disk with sheet() and
 * writeSheet(), pair them with a picture the fixture saves, and load them through the shared cache
 * instance. That instance and the texture cache would outlive a test, so TearDown destroys both.
 * The geometry parsers are static and are tested without the fixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "stage/base/AutoreleasePool.h"
#include "stage/image/Image.h"
#include "stage/nodes/Sprite.h"
#include "stage/nodes/SpriteFrame.h"
#include "stage/nodes/SpriteFrameCache.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"
#include "support/GoldenImage.h"
#include "support/LogCapture.h"
#include "support/Matchers.h"
#include "support/TestPictures.h"

namespace stage {
namespace {

using test::PointNear;
using test::RectNear;
using test::SizeNear;

// Wraps frame entries in a complete property list. The frames text goes in as raw XML, so it must
// already hold key and dict pairs; extraMetadata follows the format number inside the metadata
// dict.
std::string sheet(int format, const std::string& frames, const std::string& extraMetadata = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist SYSTEM \"PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict><key>frames</key><dict>" +
           frames + "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer>" + extraMetadata + "</dict></dict></plist>\n";
}

std::string writeSheet(const std::string& name, const std::string& text) {
    std::string path = test::scratchFolder() + "/" + name;
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(path) << text;
    return path;
}

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Image* picture = test::newQuadrantImage(64);
        imagePath = test::writeTempPicture(picture, "sheet.png");
        picture->release();
        cache = SpriteFrameCache::getInstance();
    }
    // Frames and pooled sprites are let go before the texture cache whose textures they use.
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        AutoreleasePool::getInstance()->drain();
        TextureCache::destroyInstance();
    }
    std::string imagePath;
    SpriteFrameCache* cache = nullptr;
};

// Describes one frame in four sheet layouts and expects the same rect (2, 4, 10, 12), offset (1,
// -1) and original size 14 x 16 from them. Format 0 has one key per number, 1 and 2 use brace
// strings, and 3 has different key names and adds aliases. The height of -16 in format 0 must come
// out as 16, so its sign is dropped.
TEST_F(SpriteFrameCacheTest, ReadsEveryFormat) {
    struct Case {
        int format;
        std::string frame;
    } cases[] = {
        {0,
         "<key>x</key><real>2</real><key>y</key><real>4</real><key>width</key><real>10</real>"
         "<key>height</key><real>12</real><key>offsetX</key><real>1</real><key>offsetY</key><real>-1</real>"
         "<key>originalWidth</key><integer>14</integer><key>originalHeight</key><integer>-16</integer>"},
        {1,
         "<key>frame</key><string>{{2,4},{10,12}}</string><key>offset</key><string>{1,-1}</string>"
         "<key>sourceSize</key><string>{14,16}</string>"},
        {2,
         "<key>frame</key><string>{{2,4},{10,12}}</string><key>offset</key><string>{1,-1}</string>"
         "<key>rotated</key><true/><key>sourceSize</key><string>{14,16}</string>"},
        {3,
         "<key>aliases</key><array><string>alias.png</string></array>"
         "<key>spriteOffset</key><string>{1,-1}</string><key>spriteSize</key><string>{10,12}</string>"
         "<key>spriteSourceSize</key><string>{14,16}</string>"
         "<key>textureRect</key><string>{{2,4},{10,12}}</string><key>textureRotated</key><true/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format));
        // The cases share the name a.png, so the previous frame must go or the lookup could return
        // it.
        cache->removeSpriteFrames();
        std::string text = sheet(c.format, "<key>a.png</key><dict>" + c.frame + "</dict>");
        std::string path = writeSheet("sheet" + std::to_string(c.format) + ".plist", text);
        // The result counts frames, not names: format 3 also registers an alias, yet still gives
        // 1.
        ASSERT_EQ(cache->addSpriteFramesWithFile(path, imagePath), 1u);
        SpriteFrame* frame = cache->spriteFrameByName("a.png");
        ASSERT_TRUE(frame);
        EXPECT_THAT(frame->getRect(), RectNear(Rect(2, 4, 10, 12), 1e-6));
        EXPECT_THAT(frame->getOffset(), PointNear(Point(1, -1), 1e-6));
        EXPECT_THAT(frame->getOriginalSize(), SizeNear(Size(14, 16), 1e-6));
        // Formats 0 and 1 carry no rotation key here, so their frames count as upright.
        EXPECT_EQ(frame->isRotated(), c.format >= 2);
        EXPECT_EQ(frame->getTexture()->getPixelsWide(), 64);
        if (c.format == 3) {
            // An alias is a second name for the same object, not a copy.
            EXPECT_EQ(cache->spriteFrameByName("alias.png"), frame);
        }
    }
}

TEST_F(SpriteFrameCacheTest, SpritesComeFromFramesByName) {
    std::string path = writeSheet(
        "sheet_named.plist", sheet(2,
                                   "<key>one.png</key><dict><key>frame</key><string>{{0,0},{32,32}}</string>"
                                   "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                                   "<key>sourceSize</key><string>{32,32}</string></dict>"
                                   "<key>two.png</key><dict><key>frame</key><string>{{32,0},{32,32}}</string>"
                                   "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                                   "<key>sourceSize</key><string>{32,32}</string></dict>",
                                   "<key>textureFileName</key><string>sheet.png</string>"));
    ASSERT_EQ(cache->addSpriteFramesWithFile(path), 2u);  // the image named by the metadata
    Sprite* s = Sprite::createWithSpriteFrameName("two.png");
    ASSERT_TRUE(s);
    EXPECT_THAT(s->getTextureRect(), RectNear(Rect(32, 0, 32, 32), 1e-6));
    // Both names lead to one shared texture, so switching frames below changes just the rect.
    EXPECT_EQ(s->getTexture(), cache->spriteFrameByName("one.png")->getTexture());
    s->setDisplayFrameObject(cache->spriteFrameByName("one.png"));
    EXPECT_THAT(s->getTextureRect(), RectNear(Rect(0, 0, 32, 32), 1e-6));
    cache->removeSpriteFramesFromFile(path);
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, BadSheetsAddNothing) {
    std::string unknownFormat = writeSheet("sheet_format9.plist", sheet(9, "<key>a.png</key><dict/>"));
    // The text is cut off inside the key element, so it is not well-formed XML.
    std::string corrupt = writeSheet("sheet_corrupt.plist", "<plist><dict><key>frames");
    struct Case {
        const char* name;
        std::string plist;
        std::string image;
    } cases[] = {
        {"missing sheet", "/nonexistent/sheet.plist", imagePath},
        {"corrupt sheet", corrupt, imagePath},
        {"unknown format", unknownFormat, imagePath},
        {"missing image", unknownFormat, "/nonexistent/sheet.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture per case means the logged line has to come from this load.
        test::LogCapture logs;
        EXPECT_EQ(cache->addSpriteFramesWithFile(c.plist, c.image), 0u);
        EXPECT_FALSE(logs.lines().empty());
    }
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
}

TEST(SpriteFrameCacheStrings, ParseSheetGeometry) {
    EXPECT_THAT(SpriteFrameCache::rectFromString("{{1.5,-2},{30,40}}"),
                RectNear(Rect(1.5f, -2, 30, 40), 1e-6));
    EXPECT_THAT(SpriteFrameCache::pointFromString("{ 3 , 4 }"), PointNear(Point(3, 4), 1e-6));
    EXPECT_THAT(SpriteFrameCache::sizeFromString("{7,8}"), SizeNear(Size(7, 8), 1e-6));
    // The size lacks its second number, so the whole rect becomes zero instead of keeping the
    // origin that could be read.
    EXPECT_EQ(SpriteFrameCache::rectFromString("{{1,2},{3}}"), Rect::ZERO);
    EXPECT_EQ(SpriteFrameCache::pointFromString(""), Point::ZERO);
}

}  // namespace
}  // namespace stage
