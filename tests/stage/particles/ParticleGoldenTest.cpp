/*
 * Steps a gravity particle system through one second of fixed frames, renders it over black and
 * checks the picture, first by rough brightness counts and then against a stored golden image. The
 * result can be repeated because the seed and the frame time are both fixed.
 */
#include <gtest/gtest.h>

#include "stage/base/RefPtr.h"
#include "stage/core/Node.h"
#include "stage/image/Image.h"
#include "stage/particles/ParticleSystem.h"
#include "stage/services/FileUtils.h"
#include "support/GLTestContext.h"
#include "support/GoldenImage.h"

namespace stage {
namespace {

class ParticleGolden : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped()) return;
        useTestFixtures();
    }
};

TEST_F(ParticleGolden, GravitySystemAfterSixtyFrames) {
    Node* root = Node::create();
    ParticleSystem* system = ParticleSystem::create("media/gravity.plist");
    ASSERT_NE(system, nullptr);
    // Must come before the first update, since births draw on the random numbers.
    system->setRandomSeed(2026);
    system->setPosition(100, 40);
    root->addChild(system);
    for (int frame = 0; frame < 60; ++frame) system->update(1.0f / 60);
    ASSERT_GT(system->getParticleCount(), 20u);

    RefPtr<Image> image(renderToImage(root, 200, 200, Color4F(0, 0, 0, 1)));
    image->release();
    ASSERT_TRUE(image);
    // Additive sparks rise from the emitter: bright pixels above it, none at
    // the bottom corners far from the spray.
    int lit = 0;
    // The emitter's y of 40 is picture row 200 - 40 = 160 counted from the top, so rows 0 to 159
    // are those above it.
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 200; ++x) lit += image->getPixel(x, y).r > 60 ? 1 : 0;
    }
    EXPECT_GT(lit, 200);
    EXPECT_LT(image->getPixel(2, 197).r, 5);
    EXPECT_LT(image->getPixel(197, 197).r, 5);
    EXPECT_TRUE(test::matchesGolden(image.get(), "media/particles_gravity"));
}

}  // namespace
}  // namespace stage
