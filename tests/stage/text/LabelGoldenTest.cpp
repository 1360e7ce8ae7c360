#include <gtest/gtest.h>

#include "stage/base/RefPtr.h"
#include "stage/core/Node.h"
#include "stage/image/Image.h"
#include "stage/services/FileUtils.h"
#include "stage/text/BMFontConfiguration.h"
#include "stage/text/LabelBMFont.h"
#include "stage/text/LabelTTF.h"
#include "support/GLTestContext.h"
#include "support/GoldenImage.h"

namespace stage {
namespace {

class LabelGolden : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped()) return;
        useTestFixtures();
    }
    Image* render(Node* root, int w, int h) {
        image_ = RefPtr<Image>(renderToImage(root, w, h, Color4F(0, 0, 0.25f, 1)));
        image_->release();
        return image_.get();
    }
    RefPtr<Image> image_;
};

// Counts pixels whose red channel clearly rises above the dark blue background.
int litPixels(const Image* image, int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) lit += image->getPixel(x, y).r > 128 ? 1 : 0;
    }
    return lit;
}

TEST_F(LabelGolden, TextLabelShowsTintedGlyphsWhereItStands) {
    Node* root = Node::create();
    LabelTTF* label = LabelTTF::create("Varnelle 42", "Arial", 28);
    ASSERT_NE(label, nullptr);
    label->setColor(Color3B(255, 200, 0));
    label->setAnchorPoint(Point(0, 0));
    label->setPosition(10, 10);
    root->addChild(label);
    Image* image = render(root, 220, 60);
    ASSERT_TRUE(image);
    // Glyphs lie in the label's rectangle (rows from the top), nothing outside it.
    const int top = 60 - 10 - static_cast<int>(label->getContentSize().height);
    EXPECT_GT(litPixels(image, 10, top, 10 + static_cast<int>(label->getContentSize().width), 50), 150);
    EXPECT_EQ(litPixels(image, 0, 0, 220, 8), 0);
    EXPECT_EQ(litPixels(image, 0, 52, 220, 60), 0);
    // The tint reaches the glyphs: the fully covered pixels show the label colour.
    bool yellow = false;
    for (int y = 0; y < 60 && !yellow; ++y) {
        for (int x = 0; x < 220 && !yellow; ++x) {
            Color4B p = image->getPixel(x, y);
            yellow = p.r > 245 && p.g > 190 && p.g < 210 && p.b < 10;
        }
    }
    EXPECT_TRUE(yellow);
    EXPECT_TRUE(test::matchesGolden(image, "media/label_ttf"));
}

TEST_F(LabelGolden, BitmapLabelShowsItsGlyphBlocks) {
    Node* root = Node::create();
    LabelBMFont* label = LabelBMFont::create("AV\nVA", "media/tiny.fnt", TextHAlignment::kCenter);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Point(0, 0));
    label->setPosition(4, 4);
    label->setScale(2);  // scales about the anchor: covers 4..44 x 4..76
    root->addChild(label);
    Image* image = render(root, 48, 80);
    ASSERT_TRUE(image);
    // The first line's A: glyph box x 0..10, y 0..14 from the label's top-left, doubled.
    EXPECT_GT(image->getPixel(4 + 5, 4 + 5).r, 245);
    EXPECT_LT(image->getPixel(1, 1).r, 10);
    EXPECT_TRUE(test::matchesGolden(image, "media/label_bmfont"));
}

}  // namespace
}  // namespace stage
