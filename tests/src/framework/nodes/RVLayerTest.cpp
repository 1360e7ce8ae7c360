// RVLayer: group looks over RVBase children, bounds, fades with depth,
// cloning, addChild2 and clipping through the scissor test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RVNodeFixture.h"
#include "framework/utils/RVUtils.h"
#include "stage/render/RecordingRenderer.h"
#include "support/Matchers.h"

namespace {

using stage::Point;
using stage::RecordingRenderer;
using stage::Rect;
using stage::test::PointNear;
using stage::test::RectNear;
using stage::test::SizeNear;

// Checks how a layer treats its children as a group and how it clips them. Two kinds of children
// matter throughout: RVBase ones, which take part in bounds, looks and cloning, and plain stage
// nodes, which are mostly left out. The first fixture works on node state after stepping the
// manual clock. The second, RVLayerClip, puts a recording renderer behind the director and
// compares the scissor and draw commands of a single frame, in order, as short strings.
class RVLayerTest : public rvtest::RVNodeFixture {
protected:
    RVLayer* addLayer() {
        RVLayer* layer = RVLayer::create();
        scene->addChild(layer);
        return layer;
    }
};

TEST_F(RVLayerTest, BoundsAreTheUnionOfRVBaseChildrenOrTheLayerItself) {
    RVLayer* layer = addLayer();
    layer->setPosition(10, 20);
    layer->setContentSize(stage::Size(300, 200));
    // Added at the origin with a 50 x 30 picture. As no RVBase child exists yet, the bounds fall
    // back to the layer's own content size at its position.
    layer->addChild(stage::Sprite::create("b.png"));  // a plain child does not count
    EXPECT_THAT(layer->getContentRectInWorld(), RectNear(Rect(10, 20, 300, 200), 1e-3));

    addSprite(Point(100, 100), layer);  // (80, 90)-(120, 110) in the layer
    addSprite(Point(200, 150), layer);  // (180, 140)-(220, 160)
    // The union of the two sprites is (80, 90)-(220, 160), so 140 x 70. In world space the layer's
    // position (10, 20) is added, giving (90, 110); the untransformed rectangle below leaves it
    // out.
    EXPECT_THAT(layer->getContentRectInWorld(), RectNear(Rect(90, 110, 140, 70), 1e-3));
    EXPECT_THAT(layer->getContentRectNotTransform(), RectNear(Rect(80, 90, 140, 70), 1e-3));
    EXPECT_THAT(layer->getContentScaleSize(), SizeNear(stage::Size(140, 70), 1e-3));
}

TEST_F(RVLayerTest, GroupLookPassesToRVBaseChildren) {
    RVLayer* layer = addLayer();
    EXPECT_EQ(layer->getColor2(), stage::Color3B::WHITE);
    stage::Sprite* plain = stage::Sprite::create("b.png");
    layer->addChild(plain);
    RVSprite* a = addSprite(Point(100, 100), layer);
    RVSprite* b = addSprite(Point(200, 100), layer);
    // Colour and opacity go down to both sprites, while the plain sprite keeps its opacity of 255.
    layer->setColor2(stage::Color3B(5, 6, 7));
    layer->setOpacity2(99);
    EXPECT_EQ(layer->getColor2(), stage::Color3B(5, 6, 7));
    for (RVSprite* s : {a, b}) {
        EXPECT_EQ(s->getColor(), stage::Color3B(5, 6, 7));
        EXPECT_EQ(s->getOpacity(), 99);
    }
    EXPECT_EQ(plain->getOpacity(), 255);

    // The suffix calls also reach the children, where each sprite rewrites its own file name:
    // "a.png" to "a_selected.png" and back.
    layer->loadSpriteTextureAddSuffix("_selected", "", false);
    EXPECT_EQ(a->getSpriteFileName(), "a_selected.png");
    layer->loadSpriteTextureRemoveSuffix("_selected", false);
    EXPECT_EQ(b->getSpriteFileName(), "a.png");

    // Unloading both hides the layer and drops the children's pictures; loading reverses both. The
    // opacity of 99 set earlier is still in force after the reload.
    layer->unloadSpriteTexture();
    EXPECT_FALSE(layer->isVisible());
    EXPECT_FALSE(a->isSpriteLoaded());
    layer->loadSpriteTexture(false);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_TRUE(b->isSpriteLoaded());
    EXPECT_EQ(b->getOpacity(), 99);

    // The second argument decides whether the children follow. With true the sprite is disabled
    // too; the later call with false enables the layer alone, so the sprite stays disabled.
    layer->setEnabled(false, true);
    EXPECT_FALSE(a->isEnabled());
    layer->setEnabled(true, false);
    EXPECT_TRUE(layer->isEnabled());
    EXPECT_FALSE(a->isEnabled());
}

TEST_F(RVLayerTest, FadeOutAtDepthZeroHidesPlainChildrenAndTheLayerButNotRVBaseChildren) {
    RVLayer* layer = addLayer();
    RVSprite* child = addSprite(Point(100, 100), layer);
    stage::Sprite* plain = stage::Sprite::create("b.png");
    layer->addChild(plain);
    // The arguments are a 0.3 s fade, a 0.2 s delay, hiding at the end, depth 0, and no stopping
    // of running actions. The whole run therefore ends at 0.5 s.
    layer->runActionFadeOut(0.3f, 0.2f, true, 0, false);
    stepFrames(12);  // 0.2 s: the delay is over, nothing has faded yet
    EXPECT_EQ(child->getOpacity(), 255);
    stepFrames(15);  // 0.45 s: half-way through the fade, everything still shown
    // 12 + 15 = 27 frames have passed, so the fade itself has run for 0.25 s of its 0.3 s. Only
    // strict bounds are checked, not an exact opacity.
    EXPECT_GT(child->getOpacity(), 0);
    EXPECT_LT(child->getOpacity(), 255);
    EXPECT_TRUE(plain->isVisible());
    EXPECT_TRUE(layer->isVisible());
    stepFrames(4);  // past 0.5 s
    EXPECT_EQ(child->getOpacity(), 0);
    EXPECT_EQ(plain->getOpacity(), 0);
    // At depth 0 the RVBase child fades to 0 but is not told to hide, so it stays visible with no
    // opacity. The plain child and the layer itself are hidden.
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(plain->isVisible());
    EXPECT_FALSE(layer->isVisible());
}

TEST_F(RVLayerTest, FadeOutWithDepthHidesNestedRVBaseChildren) {
    RVLayer* outer = addLayer();
    RVLayer* inner = RVLayer::create();
    outer->addChild(inner);
    RVSprite* sprite = addSprite(Point(100, 100), inner);
    // The fade is passed from outer to inner to the sprite, and a depth of 2 is enough for hiding
    // at the end to hold at both levels below.
    outer->runActionFadeOut(0.1f, 0, true, 2, false);
    stepFrames(15);
    EXPECT_FALSE(outer->isVisible());
    EXPECT_FALSE(inner->isVisible());
    EXPECT_FALSE(sprite->isVisible());  // depth 2 reaches the sprite with hideAtEnd
}

TEST_F(RVLayerTest, FadeInOfAHiddenLayerOnlyWhenEvenIfHidden) {
    RVLayer* layer = addLayer();
    RVSprite* child = addSprite(Point(100, 100), layer);
    child->setVisible(false);
    layer->setVisible(false);
    // The third argument is false here, so a hidden layer ignores the call and stays hidden.
    layer->runActionFadeIn(0.1f, 0, false, 1, false);
    EXPECT_FALSE(layer->isVisible());
    // With true and no delay the layer is shown at once, before any frame is stepped. The 10
    // frames that follow, about 0.17 s, cover the 0.1 s fade.
    layer->runActionFadeIn(0.1f, 0, true, 1, false);
    EXPECT_TRUE(layer->isVisible());
    stepFrames(10);
    EXPECT_TRUE(child->isVisible());  // evenIfHidden reaches the child at depth 1
    EXPECT_EQ(child->getOpacity(), 255);
}

TEST_F(RVLayerTest, CloneCopiesRVBaseChildrenAndPlainSpritesOnlyWhenDeep) {
    RVLayer* layer = addLayer();
    layer->setContentSize(stage::Size(200, 100));
    layer->setClickAble(true);
    RVSprite* child = RVSprite::create("a.png");
    // The distinct order and tag let the copies be found by tag and show that both values are
    // carried over.
    layer->addChild2(child, 3, 42);
    stage::Sprite* plain = stage::Sprite::create("b.png");
    plain->setPosition(7, 8);
    plain->setRotation(15);
    layer->addChild(plain, -1, 43);
    layer->addChild(stage::Node::create());  // neither: never copied

    // The first argument asks for the events and the second for a deep copy. Without depth only
    // the RVBase child comes along, so the count is 1 of 3.
    auto* shallow = dynamic_cast<RVLayer*>(layer->clone(true, false));
    ASSERT_NE(shallow, nullptr);
    EXPECT_THAT(shallow->getContentSize(), SizeNear(stage::Size(200, 100), 0));
    EXPECT_TRUE(shallow->isClickAble());
    ASSERT_EQ(shallow->getChildrenCount(), 1u);
    auto* copiedChild = dynamic_cast<RVSprite*>(shallow->getChildByTag(42));
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_EQ(copiedChild->getLocalZOrder(), 3);
    EXPECT_EQ(copiedChild->getSpriteFileName(), "a.png");

    auto* deep = dynamic_cast<RVLayer*>(layer->clone(false, true));
    ASSERT_NE(deep, nullptr);
    // The deep copy holds the RVBase child and the plain sprite; the bare node is still left out.
    EXPECT_EQ(deep->getChildrenCount(), 2u);
    auto* copiedPlain = dynamic_cast<stage::Sprite*>(deep->getChildByTag(43));
    ASSERT_NE(copiedPlain, nullptr);
    EXPECT_NE(copiedPlain, plain);
    // The sprite is a new object but shares the texture of the original, so no second picture is
    // loaded.
    EXPECT_EQ(copiedPlain->getTexture(), plain->getTexture());
    EXPECT_THAT(copiedPlain->getPosition(), PointNear(Point(7, 8), 1e-4));
    EXPECT_FLOAT_EQ(copiedPlain->getRotation(), 15);
    EXPECT_EQ(copiedPlain->getLocalZOrder(), -1);
}

TEST_F(RVLayerTest, AddChild2RepositionsTheSelectionFrame) {
    RVLayer* layer = addLayer();
    addSprite(Point(100, 100), layer);
    layer->showSelectedFrame(true);
    stage::Node* topRight = nullptr;
    int frames = 0;
    for (stage::Node* c : layer->getChildren()) {
        // The frame's corners are plain sprites among the layer's children. RVSprite is excluded
        // first because it is a stage::Sprite too, and the second plain one in child order is the
        // top right corner.
        if (!dynamic_cast<RVSprite*>(c) && dynamic_cast<stage::Sprite*>(c) && ++frames == 2) topRight = c;
    }
    ASSERT_NE(topRight, nullptr);
    // The sprite is 40 x 20 around (100, 100), so its top right is (120, 110).
    EXPECT_THAT(topRight->getPosition(), PointNear(Point(120, 110), 1e-3));
    RVSprite* far = RVSprite::create("a.png");
    far->setPosition(300, 200);
    layer->addChild2(far);
    // The new sprite reaches to (300 + 20, 200 + 10), and the corner has moved there without
    // another call to showSelectedFrame.
    EXPECT_THAT(topRight->getPosition(), PointNear(Point(320, 210), 1e-3));
}

TEST_F(RVLayerTest, APinchableLayerTakesAllTouchesOnEntering) {
    RVLayer* layer = RVLayer::create();
    layer->setClickAble(true);
    // Both flags are set before addChild because touch registration happens when the layer enters
    // the stage. Leaving the stage removes the delegate again.
    layer->setPinchScaleAble(true);
    scene->addChild(layer);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_TRUE(touches()->hasDelegate(layer));
    layer->removeFromParent();
    EXPECT_FALSE(touches()->hasDelegate(layer));
}

// ---- clipping, on a frame twice the design size (view scale 2)

class RVLayerClip : public rvtest::RVNodeFixture {
protected:
    RVLayerClip() : RVNodeFixture(stage::Size(1536, 2048)) {}

    void TearDown() override {
        // The renderer is a member of the fixture, so the director must let go of it before it is
        // destroyed. The capture flag is static and is cleared for later tests.
        director()->setRenderer(nullptr);
        RVUtils::s_isCaptureScreen = false;
        RVNodeFixture::TearDown();
    }

    /// Kinds and scissor boxes of one frame's commands.
    std::vector<std::string> drawOneFrame() {
        // Commands of earlier frames are dropped first, so the result describes exactly one step.
        renderer.clearCommands();
        stepFrames(1);
        std::vector<std::string> out;
        // Every frame begins with the scissor test off; what follows is the layers' doing.
        for (const auto& c : renderer.getCommands()) {
            if (c.kind == RecordingRenderer::Kind::kScissor) {
                out.push_back(c.scissorEnabled
                                  ? "scissor " + std::to_string(c.scissor[0]) + " " +
                                        std::to_string(c.scissor[1]) + " " + std::to_string(c.scissor[2]) +
                                        " " + std::to_string(c.scissor[3])
                                  : "scissor off");
            } else if (c.kind == RecordingRenderer::Kind::kDraw) {
                out.push_back("draw " + std::to_string(c.quads.size()));
            }
        }
        // Only the leading entry is removed; a later "scissor off" is the end of a clipped layer
        // and must stay in the result.
        if (!out.empty() && out.front() == "scissor off") out.erase(out.begin());
        return out;
    }

    RecordingRenderer renderer;
};

TEST_F(RVLayerClip, ClippedLayerDrawsInsideTheScissorBoxInWindowPixels) {
    director()->setRenderer(&renderer);
    RVLayer* layer = RVLayer::create();
    layer->setPosition(30, 40);
    scene->addChild(layer);
    addSprite(Point(100, 100), layer);
    // The area is in the layer's own space. Setting it turns clipping on without a separate call
    // to setClipEnabled.
    layer->setClipArea(Rect(10.25f, 20, 100, 50.75f), false);
    // (40.25, 60) 100 x 50.75 in world points, times 2, truncated
    EXPECT_THAT(drawOneFrame(), ::testing::ElementsAre("scissor 80 120 200 101", "draw 1", "scissor off"));
    // The stored rectangle keeps its fractions, 80.5 and 101.5; only the values handed to the
    // renderer are cut to whole pixels.
    EXPECT_THAT(layer->getScissorRect(), RectNear(Rect(80.5f, 120, 200, 101.5f), 1e-3));

    // In the parent's space the layer's own offset does not apply.
    layer->setClipArea(Rect(10, 20, 100, 50), true);
    EXPECT_THAT(drawOneFrame(), ::testing::ElementsAre("scissor 20 40 200 100", "draw 1", "scissor off"));

    layer->setClipEnabled(false);
    EXPECT_THAT(drawOneFrame(), ::testing::ElementsAre("draw 1"));
}

TEST_F(RVLayerClip, DuringACaptureTheLastScissorBoxIsKept) {
    director()->setRenderer(&renderer);
    RVLayer* layer = RVLayer::create();
    scene->addChild(layer);
    addSprite(Point(100, 100), layer);
    layer->setClipArea(Rect(0, 0, 100, 100), false);
    EXPECT_THAT(drawOneFrame(), ::testing::ElementsAre("scissor 0 0 200 200", "draw 1", "scissor off"));
    RVUtils::s_isCaptureScreen = true;
    // The move would normally shift the box to (100, 100) in pixels. While the flag is set the old
    // box at the origin is used; once it is cleared, the next frame picks up the new position.
    layer->setPosition(50, 50);
    EXPECT_THAT(drawOneFrame(), ::testing::ElementsAre("scissor 0 0 200 200", "draw 1", "scissor off"));
    RVUtils::s_isCaptureScreen = false;
    EXPECT_THAT(drawOneFrame(), ::testing::ElementsAre("scissor 100 100 200 200", "draw 1", "scissor off"));
}

TEST_F(RVLayerClip, ANestedClippingLayerGivesTheOuterBoxBackWhenDone) {
    director()->setRenderer(&renderer);
    RVLayer* outer = RVLayer::create();
    scene->addChild(outer);
    outer->setClipArea(Rect(0, 0, 300, 300), false);
    RVLayer* inner = RVLayer::create();
    outer->addChild(inner);
    inner->setClipArea(Rect(0, 0, 50, 50), false);
    addSprite(Point(20, 20), inner);
    RVSprite* after = addSprite(Point(200, 200), outer);
    // The higher order makes this sprite draw after the inner layer, which is when the outer box
    // has to be back in force.
    after->setLocalZOrder(1);
    // Boxes are doubled by the view scale, 300 to 600 and 50 to 100. The outer box is issued a
    // second time after the inner draw, and the test is switched off only once the outer layer is
    // done.
    EXPECT_THAT(drawOneFrame(), ::testing::ElementsAre("scissor 0 0 600 600", "scissor 0 0 100 100", "draw 1",
                                                       "scissor 0 0 600 600", "draw 1", "scissor off"));
}

}  // namespace
