// Feeds arbitrary text to the bitmap-font reader as a .fnt file beside a
// real page picture, and lays a label out with whatever glyph metrics it
// declares: the reader and the layout must not crash, overflow or leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/image/Image.h"
#include "stage/render/TextureCache.h"
#include "stage/text/BMFontConfiguration.h"
#include "stage/text/LabelBMFont.h"

namespace {
std::string g_root;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    g_root = fuzz::makeScratchRoot("bmfontfuzz");
    stage::Image page;
    if (!page.initWithSize(16, 16) || !page.saveToFile(g_root + "page.png")) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeInput(g_root + "font.fnt", data, size);
    if (stage::LabelBMFont* label = stage::LabelBMFont::create("Ab c\nW\xc3\xa4 7", "font.fnt")) {
        (void)label->getContentSize();
        label->setAlignment(stage::TextHAlignment::kRight);
        label->setString("\xe2\x82\xac AV\n\n");
    }
    stage::AutoreleasePool::getInstance()->drain();
    stage::BMFontConfiguration::purgeCache();
    stage::TextureCache::getInstance()->removeAllTextures();
    return 0;
}
