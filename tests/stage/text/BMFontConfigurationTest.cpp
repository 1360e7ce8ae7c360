/*
 * Checks how bitmap font descriptions are parsed, cached and refused. The fixture media/tiny.fnt
 * goes through getOrLoad and so through the shared cache, while odd and broken texts go straight
 * to createFromText together with a path. That path need not exist as a file: it names the font in
 * log messages and gives the folder that page files are resolved against. A refused font must show
 * in two ways, as a null result and as a log entry with its path.
 */
#include <gtest/gtest.h>

#include "stage/base/AutoreleasePool.h"
#include "stage/services/FileUtils.h"
#include "stage/text/BMFontConfiguration.h"
#include "support/LogCapture.h"
#include "support/Matchers.h"
#include "support/TestEnvironment.h"

namespace stage {
namespace {

using test::RectNear;

class BMFontConfigurationTest : public test::TestEnvironment {
protected:
    void SetUp() override {
        TestEnvironment::SetUp();
        useTestFixtures();
    }
};

TEST_F(BMFontConfigurationTest, ReadsInfoCommonPagesGlyphsAndKerning) {
    BMFontConfiguration* config = BMFontConfiguration::getOrLoad("media/tiny.fnt");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getFaceName(), "Tiny Sans");
    EXPECT_EQ(config->getFontSize(), 16);
    EXPECT_EQ(config->getLineHeight(), 18);
    EXPECT_EQ(config->getBase(), 14);
    EXPECT_EQ(config->getPageSize(), Size(64, 32));
    EXPECT_EQ(config->getPaddingTop(), 1);
    EXPECT_EQ(config->getPaddingLeft(), 4);
    ASSERT_EQ(config->getPageFiles().size(), 1u);
    EXPECT_EQ(config->getPageFiles()[0], "media/tiny.png");  // relative to the .fnt file

    EXPECT_EQ(config->getGlyphCount(), 4u);
    const BMFontDef* v = config->getGlyph('V');
    ASSERT_NE(v, nullptr);
    EXPECT_THAT(v->rect, RectNear(Rect(10, 0, 10, 14), 0));
    EXPECT_EQ(v->xOffset, 1);
    EXPECT_EQ(v->yOffset, 2);
    EXPECT_EQ(v->xAdvance, 10);
    EXPECT_NE(config->getGlyph(233), nullptr);  // code points beyond ASCII
    EXPECT_EQ(config->getGlyph('Z'), nullptr);

    // The lookup depends on the order of the pair: A followed by V gives -2, V followed by A gives
    // -1.
    EXPECT_EQ(config->getKerning('A', 'V'), -2);
    EXPECT_EQ(config->getKerning('V', 'A'), -1);
    EXPECT_EQ(config->getKerning('A', 'A'), 0);
}

TEST_F(BMFontConfigurationTest, IsSharedThroughTheCacheUntilPurged) {
    BMFontConfiguration* first = BMFontConfiguration::getOrLoad("media/tiny.fnt");
    ASSERT_NE(first, nullptr);
    // The test's own reference keeps the object alive through the purge and the drain, so that its
    // count can still be read afterwards.
    first->retain();
    EXPECT_EQ(BMFontConfiguration::getOrLoad("media/tiny.fnt"), first);
    BMFontConfiguration::purgeCache();
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(first->getReferenceCount(), 1u);  // only ours is left
    first->release();
}

TEST_F(BMFontConfigurationTest, BadInputIsLoggedAndGivesNull) {
    struct Case {
        const char* name;
        const char* text;
    };
    // The second text has well-formed common and char lines, so only the absent page can make it
    // fail.
    const Case cases[] = {
        {"empty", ""},
        {"no page line", "common lineHeight=10 base=8\nchar id=65 x=0 y=0 width=1 height=1\n"},
        {"page without file", "page id=0\n"},
        {"page id out of range", "page id=999 file=\"a.png\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, because the cases share one path and a message from an
        // earlier case would otherwise satisfy the check.
        test::LogCapture capture;
        EXPECT_EQ(BMFontConfiguration::createFromText(c.text, "fonts/bad.fnt"), nullptr);
        EXPECT_TRUE(capture.contains("fonts/bad.fnt"));
    }
    test::LogCapture capture;
    EXPECT_EQ(BMFontConfiguration::getOrLoad("media/missing.fnt"), nullptr);
    EXPECT_TRUE(capture.contains("media/missing.fnt"));
}

TEST_F(BMFontConfigurationTest, ToleratesWindowsLineEndsQuotedSpacesAndStrayLines) {
    BMFontConfiguration* config = BMFontConfiguration::createFromText(
        "info face=\"My Font Name\" size=20\r\n"
        "common lineHeight=22 base=17 scaleW=128 scaleH=128 pages=1\r\n"
        "page id=0 file=\"sheet one.png\"\r\n"
        "something else entirely\r\n"
        "char id=66 x=3 y=4 width=5 height=6 xoffset=-1 yoffset=7 xadvance=8 page=0\r\n",
        "fonts/a.fnt");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getFaceName(), "My Font Name");
    EXPECT_EQ(config->getPageFiles()[0], "fonts/sheet one.png");
    // 'B' is code point 66, the id on the char line, which comes after the stray line and so shows
    // that parsing went on past it.
    ASSERT_NE(config->getGlyph('B'), nullptr);
    EXPECT_EQ(config->getGlyph('B')->xOffset, -1);
    EXPECT_EQ(config->getGlyph('B')->xAdvance, 8);
}

}  // namespace
}  // namespace stage
