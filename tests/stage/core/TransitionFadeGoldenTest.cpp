#include <gtest/gtest.h>

#include "stage/base/AutoreleasePool.h"
#include "stage/base/Clock.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"
#include "stage/core/LayerColor.h"
#include "stage/core/Scene.h"
#include "stage/core/TransitionFade.h"
#include "stage/image/Image.h"
#include "support/GLTestContext.h"
#include "support/GoldenImage.h"
#include "support/PixelMatchers.h"

namespace stage {
namespace {

Scene* colouredScene(const Color4B& colour) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(colour, 64, 64));
    return scene;
}

// The fade as drawn: the outgoing scene darkens to black over the first half,
// the incoming one comes out of black over the second.
// The director only keeps time here; the pictures are drawn by hand.
class TransitionFadeGolden : public test::GLTest {
protected:
    TransitionFadeGolden() : GLTest(Size(64, 64), Size(64, 64)) {}
    Color4B centreOf(Scene* scene) {
        RefPtr<Image> image(renderToImage(scene, 64, 64, Color4F(0, 0, 0, 1)));
        image->release();
        return image->getPixel(32, 32);
    }
};

TEST_F(TransitionFadeGolden, DarkensTheOutgoingSceneThenRevealsTheIncomingOne) {
    Director* director = Director::getInstance();
    director->runWithScene(colouredScene(Color4B(255, 0, 0, 255)));
    TransitionFade* fade = TransitionFade::create(1.0f, colouredScene(Color4B(0, 0, 255, 255)));
    RefPtr<TransitionFade> keep(fade);
    director->replaceScene(fade);
    stepFrames(1);  // the switch to the transition
    ASSERT_EQ(director->getRunningScene(), fade);

    stepFrames(15);  // half-way through the first half: red at half brightness
    EXPECT_TRUE(test::pixelNear(centreOf(fade), Color4B(128, 0, 0, 255), 12));
    RefPtr<Image> darkening(renderToImage(fade, 64, 64, Color4F(0, 0, 0, 1)));
    darkening->release();
    EXPECT_TRUE(test::matchesGolden(darkening.get(), "transition_fade_darkening"));
    stepFrames(15);  // the middle: all black
    EXPECT_TRUE(test::pixelNear(centreOf(fade), Color4B(0, 0, 0, 255), 12));
    stepFrames(15);  // three quarters: blue at half brightness
    EXPECT_TRUE(test::pixelNear(centreOf(fade), Color4B(0, 0, 128, 255), 12));
    stepFrames(20);  // done: the incoming scene runs on its own
    EXPECT_NE(director->getRunningScene(), fade);
    EXPECT_TRUE(test::pixelNear(centreOf(director->getRunningScene()), Color4B(0, 0, 255, 255), 2));
}

}  // namespace
}  // namespace stage
