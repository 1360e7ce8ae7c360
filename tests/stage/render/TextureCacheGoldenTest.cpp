/*
 * Follows one texture in a real GL context from a background load through a reload to the screen.
 * The picture goes to a temporary file, is decoded off the main thread and reaches the receiver
 * when completions are pumped. The reload must then keep the same texture object usable, which a
 * sprite drawn with it proves by its pixels.
 */
#include <gtest/gtest.h>

#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/GLStateCache.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"
#include "support/GLTestContext.h"
#include "support/PixelMatchers.h"
#include "support/TestPictures.h"

namespace stage {
namespace {

class Receiver : public Ref {
public:
    // Keeps a bare pointer without a reference; the texture lives on because the cache holds it.
    void loaded(Ref* texture) { arrived = static_cast<Texture2D*>(texture); }
    Texture2D* arrived = nullptr;
};

class TextureCacheGolden : public test::GLTest {};

TEST_F(TextureCacheGolden, BackgroundDecodesAreUploadedOnTheMainThreadAndSurviveAReload) {
    Image* picture = test::newQuadrantImage(32);
    std::string path = test::writeTempPicture(picture, "async_gl.png");
    picture->release();

    Receiver receiver;
    TextureCache::getInstance()->addImageAsync(path, &receiver, callfuncO_selector(Receiver::loaded));
    // Waiting only finishes the decoding. The upload and the callback happen in the pump, on the
    // thread that owns the GL context.
    TextureCache::getInstance()->waitForAsyncDecodes();
    TextureCache::getInstance()->pumpCompletions();
    ASSERT_TRUE(receiver.arrived);
    EXPECT_NE(receiver.arrived->getName(), 0u);

    // After a context re-creation the same texture object gets a new upload.
    GLStateCache::getInstance()->invalidate();
    TextureCache::getInstance()->reloadAllTextures();
    EXPECT_NE(receiver.arrived->getName(), 0u);
    Sprite* s = Sprite::createWithTexture(receiver.arrived);
    s->setAnchorPoint(Point(0, 0));
    RefPtr<Image> image(renderToImage(s, 32, 32, Color4F(0, 0, 0, 0)));
    image->release();
    EXPECT_TRUE(test::pixelNear(image->getPixel(8, 8), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(
        test::pixelNear(image->getPixel(0, 8), Color4B(128, 128, 0, 128)));  // premultiplied on upload
}

}  // namespace
}  // namespace stage
