// The skeleton node drawn for real: the quadrant picture packed twice into
// one atlas page, once upright and once turned clockwise as packing tools
// store it, hung on two slots; both must come out upright (red top-left,
// green top-right, blue bottom-left, white bottom-right) in one draw, and a
// turned bone turns its picture with it.
#include <gtest/gtest.h>

#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "stage/render/Texture2D.h"
#include "stage/skeleton/Atlas.h"
#include "stage/skeleton/SkeletonAnimation.h"
#include "stage/skeleton/SkeletonData.h"
#include "support/GLTestContext.h"
#include "support/PixelMatchers.h"
#include "support/TestPictures.h"

namespace stage {
namespace {

using namespace stage::skeleton;

class SkeletonAnimationGolden : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped()) return;
        // A 64 x 32 page: the picture upright on the left, turned clockwise on the right.
        RefPtr<Image> quadrants(test::newQuadrantImage(32));
        quadrants->release();
        RefPtr<Image> page(new Image());
        page->release();
        page->initWithSize(64, 32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                page->setPixel(x, y, quadrants->getPixel(x, y));
                // clockwise: the picture's (x, y) lands at (31 - y, x) of the turned square
                page->setPixel(32 + 31 - y, x, quadrants->getPixel(x, y));
            }
        }
        texture = Texture2D::createWithImage(page.get());
        atlas = Atlas::createFromText(
            "\npage.png\nsize: 64, 32\nup\n  xy: 0, 0\n  size: 32, 32\n"
            "turned\n  rotate: true\n  xy: 32, 0\n  size: 32, 32\n",
            "", [this](const std::string&) { return texture.get(); }, "page");
        ASSERT_TRUE(atlas);

        data = std::make_unique<SkeletonData>();
        data->bones.push_back(BoneData{"root"});
        BoneData turnedBone{"turned"};
        turnedBone.parent = 0;
        turnedBone.x = 40;
        data->bones.push_back(turnedBone);
        auto skin = std::make_unique<Skin>("default");
        const char* regions[] = {"up", "turned", "up"};
        for (int i = 0; i < 3; ++i) {
            SlotData slot;
            slot.name = "slot" + std::to_string(i);
            slot.bone = i == 2 ? 1 : 0;
            slot.attachmentName = regions[i];
            data->slots.push_back(slot);
            auto attachment = std::make_unique<RegionAttachment>(regions[i], regions[i]);
            attachment->setRegion(atlas.get(), atlas->findRegion(regions[i]));
            attachment->width = attachment->height = 32;
            attachment->x = i == 1 ? 40.0f : 0.0f;
            attachment->updateOffset();
            skin->addAttachment(i, std::move(attachment));
        }
        data->skins.push_back(std::move(skin));
        data->defaultSkin = data->skins.back().get();
    }

    RefPtr<Texture2D> texture;
    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<SkeletonData> data;
};

TEST_F(SkeletonAnimationGolden, UprightAndTurnedRegionsDrawUprightInOneDraw) {
    SkeletonAnimation* node = SkeletonAnimation::createWithData(data.get());
    ASSERT_TRUE(node);
    node->setPosition(24, 40);
    // The third slot's bone is turned a quarter counter-clockwise, 40 right of the root,
    // and moved up so its picture sits above the other two.
    node->getSkeleton()->bones[1].rotation = 90;
    node->getSkeleton()->bones[1].y = 40;
    node->getSkeleton()->updateWorldTransform();
    RefPtr<Node> root(Node::create());
    root->addChild(node);
    RefPtr<Image> picture(renderToImage(root.get(), 128, 96, Color4F(0, 0, 0, 1)));
    picture->release();
    EXPECT_EQ(renderer()->getFrameStats().drawCalls, 1u);

    const Color4B red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), white(255, 255, 255, 255);
    // Picture rows count from the top: the 96-point picture's row r is y = 95 - r.
    auto at = [&](float x, float y) {
        return picture->getPixel(static_cast<int>(x), static_cast<int>(95 - y));
    };
    for (float centre : {24.0f, 64.0f}) {
        SCOPED_TRACE(centre);
        EXPECT_TRUE(test::pixelNear(at(centre - 8, 48), red));
        EXPECT_TRUE(test::pixelNear(at(centre + 8, 48), green));
        EXPECT_TRUE(test::pixelNear(at(centre - 8, 32), blue));
        EXPECT_TRUE(test::pixelNear(at(centre + 8, 32), white));
    }
    // Turned a quarter counter-clockwise about (64, 80): red comes to the bottom-left.
    EXPECT_TRUE(test::pixelNear(at(56, 72), red));
    EXPECT_TRUE(test::pixelNear(at(56, 88), green));
    EXPECT_TRUE(test::pixelNear(at(72, 72), blue));
    EXPECT_TRUE(test::pixelNear(at(72, 88), white));
}

}  // namespace
}  // namespace stage
