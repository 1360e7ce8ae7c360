/*
 * Checks the two kinds of label without comparing pictures. Text labels are judged by their
 * content size, texture and render count, since exact glyph shapes depend on the font. Bitmap
 * labels are judged by exact quad positions worked out from the metrics in media/tiny.fnt. What
 * reaches the screen is read from the draw commands that a RecordingRenderer keeps between
 * beginFrame and endFrame.
 */
#include <gtest/gtest.h>

#include "stage/base/AutoreleasePool.h"
#include "stage/render/RecordingRenderer.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"
#include "stage/services/FileUtils.h"
#include "stage/text/BMFontConfiguration.h"
#include "stage/text/LabelBMFont.h"
#include "stage/text/LabelTTF.h"
#include "support/LogCapture.h"
#include "support/Matchers.h"
#include "support/TestEnvironment.h"

namespace stage {
namespace {

using test::SizeNear;

class LabelTest : public test::TestEnvironment {
protected:
    void SetUp() override {
        TestEnvironment::SetUp();
        useTestFixtures();
    }
    // Visits the node in one recorded frame and counts its draw commands. The renderer is local,
    // so nothing from an earlier call is counted again.
    static size_t drawCount(Node* node) {
        RecordingRenderer renderer;
        renderer.beginFrame();
        node->visit(&renderer, AffineTransform::IDENTITY);
        renderer.endFrame();
        return renderer.commandsOfKind(RecordingRenderer::Kind::kDraw).size();
    }
};

TEST_F(LabelTest, TextLabelContentSizeFollowsItsTextAndBox) {
    LabelTTF* label = LabelTTF::create("Hi", "Arial", 20);
    ASSERT_NE(label, nullptr);
    // This is a copy, so the later comparisons are made against the first size even though the
    // label changes.
    Size small = label->getContentSize();
    EXPECT_GT(small.width, 0);
    ASSERT_NE(label->getTexture(), nullptr);
    EXPECT_EQ(label->getTexture()->getContentSize(), small);

    label->setString("Hi there");
    EXPECT_GT(label->getContentSize().width, small.width);
    label->setFontSize(40);
    // Twice the font size should give about twice the height; the factor 1.5 leaves room for
    // rounding in the font metrics.
    EXPECT_GT(label->getContentSize().height, small.height * 1.5f);

    label->setDimensions(Size(300, 80));
    EXPECT_THAT(label->getContentSize(), SizeNear(Size(300, 80), 0));

    // Setting what is already shown renders nothing new.
    unsigned int renders = label->getRenderCount();
    label->setString("Hi there");
    label->setFontSize(40);
    label->setDimensions(Size(300, 80));
    // No alignment was given on creation, so this counts as unchanged only while left is the
    // default.
    label->setHorizontalAlignment(TextHAlignment::kLeft);
    EXPECT_EQ(label->getRenderCount(), renders);
    label->setHorizontalAlignment(TextHAlignment::kRight);
    EXPECT_EQ(label->getRenderCount(), renders + 1);
}

TEST_F(LabelTest, EmptyTextLabelHasNoSizeAndDrawsNothing) {
    LabelTTF* label = LabelTTF::create();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    EXPECT_EQ(drawCount(label), 0u);
    label->setString("x");
    EXPECT_GT(label->getContentSize().width, 0);
    EXPECT_EQ(drawCount(label), 1u);
    // Going back to empty text must undo both the size and the drawing, not leave the picture of
    // "x" behind.
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    EXPECT_EQ(drawCount(label), 0u);
}

TEST_F(LabelTest, TextLabelColourAndOpacityTintThePremultipliedGlyphs) {
    LabelTTF* label = LabelTTF::create("A", "Arial", 20);
    label->setColor(Color3B(255, 0, 100));
    label->setOpacity(128);
    // Each colour channel is scaled by opacity / 255: 255 gives 128, 0 stays 0, and 100 * 128 /
    // 255 = 50.2 gives 50. Alpha is the opacity itself.
    EXPECT_EQ(label->getQuad().tl.colors, Color4B(128, 0, 50, 128));
}

TEST_F(LabelTest, BitmapLabelPlacesGlyphsByOffsetsAdvanceAndKerning) {
    LabelBMFont* label = LabelBMFont::create("AV", "media/tiny.fnt");
    ASSERT_NE(label, nullptr);
    // A: 10 x 14 at the pen; V: pen 11 - 2 kerning, x offset 1, 2 down.
    ASSERT_EQ(label->getQuads().size(), 2u);
    const V3F_C4B_T2F_Quad& a = label->getQuads()[0];
    const V3F_C4B_T2F_Quad& v = label->getQuads()[1];
    EXPECT_FLOAT_EQ(a.bl.vertices.x, 0);
    EXPECT_FLOAT_EQ(a.tr.vertices.x, 10);
    // The y axis points up here, so the glyph hangs from the line height of 18 and its 14 rows end
    // at 18 - 14 = 4.
    EXPECT_FLOAT_EQ(a.tr.vertices.y, 18);  // the line's top
    EXPECT_FLOAT_EQ(a.bl.vertices.y, 4);
    // The pen stands at 11 - 2 = 9 and the x offset adds 1, which gives 10. The y offset of 2
    // lowers the top from 18 to 16.
    EXPECT_FLOAT_EQ(v.bl.vertices.x, 10);
    EXPECT_FLOAT_EQ(v.tr.vertices.y, 16);
    // The pen ends at 9 + 10 = 19, but V's box reaches 10 + 10 = 20, so the width has to cover the
    // box and not just the advances.
    EXPECT_THAT(label->getContentSize(), SizeNear(Size(20, 18), 0));
    // Texture coordinates of A's rectangle on the 64 x 32 page, from the top.
    EXPECT_FLOAT_EQ(a.tl.texCoords.u, 0);
    EXPECT_FLOAT_EQ(a.tl.texCoords.v, 0);
    EXPECT_FLOAT_EQ(a.br.texCoords.u, 10.0f / 64);
    EXPECT_FLOAT_EQ(a.br.texCoords.v, 14.0f / 32);
}

TEST_F(LabelTest, BitmapLabelLinesUseTheLineHeightAndAlignment) {
    struct Case {
        TextHAlignment alignment;
        float shortLineLeft;  // where the second line's "A" starts
    };
    // The short line leaves 29 - 11 = 18 units free: left alignment puts none of them before it,
    // centre half of them (9), right all 18.
    const Case cases[] = {
        {TextHAlignment::kLeft, 0}, {TextHAlignment::kCenter, 9}, {TextHAlignment::kRight, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        LabelBMFont* label = LabelBMFont::create("AVA\nA", "media/tiny.fnt", c.alignment);
        ASSERT_NE(label, nullptr);
        // Widths: "AVA" = pen 11 - 2 + 10 - 1 + 11 = 29 (its last box ends at 28); "A" = 11.
        EXPECT_THAT(label->getContentSize(), SizeNear(Size(29, 36), 0));
        ASSERT_EQ(label->getQuads().size(), 4u);
        // The first line gives quads 0 to 2 and the newline gives none, so index 3 is the second
        // line's only glyph.
        const V3F_C4B_T2F_Quad& second = label->getQuads()[3];
        // The label is 36 high, so the second line's top lies at 36 - 18 = 18.
        EXPECT_FLOAT_EQ(second.tl.vertices.y, 18);  // one line height down
        EXPECT_FLOAT_EQ(second.tl.vertices.x, c.shortLineLeft);
    }
}

TEST_F(LabelTest, BitmapLabelSkipsUnknownCharactersAndTintsAndDrawsInOneBatch) {
    LabelBMFont* label = LabelBMFont::create("A?é A", "media/tiny.fnt");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getQuads().size(), 3u);  // '?' is not in the font; the space has no picture
    label->setColor(Color3B(200, 100, 0));
    label->setOpacity(51);
    // Opacity 51 is a fifth of 255, so 200 becomes 40 and 100 becomes 20.
    for (const V3F_C4B_T2F_Quad& q : label->getQuads()) EXPECT_EQ(q.tr.colors, Color4B(40, 20, 0, 51));

    RecordingRenderer renderer;
    renderer.beginFrame();
    label->setPosition(100, 100);
    label->visit(&renderer, AffineTransform::IDENTITY);
    renderer.endFrame();
    auto draws = renderer.commandsOfKind(RecordingRenderer::Kind::kDraw);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->quads.size(), 3u);
    EXPECT_EQ(draws[0]->texture, label->getPageTexture(0));
    EXPECT_EQ(draws[0]->blend, BlendFunc::ALPHA_PREMULTIPLIED);
    // Drawn in world space: the anchor (0.5, 0.5) of a label 29 wide puts its left edge at 100 - 14.5.
    EXPECT_NEAR(draws[0]->quads[0].bl.vertices.x, 100 - label->getContentSize().width / 2, 1e-4f);
}

TEST_F(LabelTest, BitmapLabelWithAMissingFontIsNullAndLogged) {
    test::LogCapture capture;
    EXPECT_EQ(LabelBMFont::create("x", "media/none.fnt"), nullptr);
    EXPECT_TRUE(capture.contains("media/none.fnt"));
    LabelBMFont* label = LabelBMFont::create("A", "media/tiny.fnt");
    // A failed change must leave the file name and the quads as they were, which the next two
    // checks confirm.
    label->setFntFile("media/none.fnt");  // keeps the font it has
    EXPECT_EQ(label->getFntFile(), "media/tiny.fnt");
    EXPECT_EQ(label->getQuads().size(), 1u);
}

}  // namespace
}  // namespace stage
