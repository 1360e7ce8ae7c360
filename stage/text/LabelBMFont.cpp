/*
 * Turns text into glyph quads in the label's own space, then on each draw copies them, applies the
 * node's transform and sends them to the renderer. A new text, font or alignment rebuilds the
 * quads through updateQuads, while colour and opacity only rewrite their vertex colours. quads_
 * and quadPages_ run in parallel, one page id per quad, and must be cleared and filled together.
 * After a successful loadFont, config_ and the first page stay non-null until destruction, and
 * layout and drawing rely on that.
 */
#include "stage/text/LabelBMFont.h"

#include <algorithm>

#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/base/Macros.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"
#include "stage/text/BMFontConfiguration.h"

namespace stage {

namespace {

constexpr const char* kTag = "LabelBMFont";

// The code points of UTF-8 text; a malformed byte stands for itself.
std::vector<uint32_t> codePoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the sequence length; 0 marks a byte that cannot start one,
        // such as a continuation byte.
        size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 0;
        // The second test catches a sequence cut off by the end of the text, which would otherwise
        // be read past its end.
        if (length == 0 || i + length > text.size()) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte, and each following byte adds six
        // bits. For E2 82 AC the mask is 0x0F, and the value goes from 0x2 to 0x82 to 0x20AC.
        uint32_t cp = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += length;
    }
    return out;
}

}  // namespace

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile,
                                 TextHAlignment alignment) {
    return makeAutoreleased(new LabelBMFont(), &LabelBMFont::initWithString, text, fntFile, alignment);
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile,
                                 TextHAlignment alignment) {
    // The font must load before updateQuads runs, because the layout reads config_ without a null
    // check.
    if (!Node::init() || !loadFont(fntFile)) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    text_ = text;
    alignment_ = alignment;
    updateQuads();
    return true;
}

LabelBMFont::~LabelBMFont() { releaseFont(); }

// Gathers the new font in locals and replaces the old one only once its first page has loaded, so
// a failure leaves the label as it was.
bool LabelBMFont::loadFont(const std::string& fntFile) {
    BMFontConfiguration* config = BMFontConfiguration::getOrLoad(fntFile);
    if (!config) return false;
    std::vector<Texture2D*> pages;
    for (const std::string& file : config->getPageFiles()) {
        // A page without a file still takes an entry, so that an index into pages_ remains the
        // font's page id.
        Texture2D* texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
        if (!texture && !file.empty())
            log(kLogWarn, kTag, "%s: no page picture %s", fntFile.c_str(), file.c_str());
        STAGE_SAFE_RETAIN(texture);
        pages.push_back(texture);
    }
    if (pages.empty() || !pages[0]) {
        // Gives back the references taken in the loop above, since these pages never reach pages_.
        for (Texture2D* page : pages) STAGE_SAFE_RELEASE(page);
        return false;
    }
    // Retained before releaseFont, so a configuration that is also the current one cannot lose its
    // last reference in between.
    config->retain();
    releaseFont();
    config_ = config;
    pages_ = std::move(pages);
    fntFile_ = fntFile;
    return true;
}

void LabelBMFont::releaseFont() {
    for (Texture2D* page : pages_) STAGE_SAFE_RELEASE(page);
    pages_.clear();
    STAGE_SAFE_RELEASE_NULL(config_);
}

Texture2D* LabelBMFont::getPageTexture(size_t page) const {
    return page < pages_.size() ? pages_[page] : nullptr;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateQuads();
}

void LabelBMFont::setFntFile(const std::string& fntFile) {
    if (fntFile == fntFile_ || !loadFont(fntFile)) return;
    updateQuads();
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    updateQuads();
}

void LabelBMFont::setColor(const Color3B& color) {
    // The base class goes first, because updateColors reads the node's color_ and opacity_.
    Node::setColor(color);
    updateColors();
}

void LabelBMFont::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    updateColors();
}

void LabelBMFont::updateQuads() {
    quads_.clear();
    quadPages_.clear();
    const float lineHeight = static_cast<float>(config_->getLineHeight());

    // 1. split into lines and lay each out from x = 0, glyph tops measured down
    //    from the line's top
    struct Placed {
        Rect box;  // x from the line start, y downwards from the line top
        const BMFontDef* def;
    };
    // Starting with one line means widths is never empty, so the maximum below can be
    // dereferenced; both vectors grow together at each newline.
    std::vector<std::vector<Placed>> lines(1);
    std::vector<float> widths(1, 0.0f);
    float pen = 0;
    uint32_t previous = 0;
    for (uint32_t cp : codePoints(text_)) {
        if (cp == '\n') {
            lines.emplace_back();
            widths.push_back(0);
            pen = 0;
            // Zero means no glyph before this one, so no kerning is applied across a line break.
            previous = 0;
            continue;
        }
        const BMFontDef* def = config_->getGlyph(cp);
        // A skipped code point leaves previous alone, so its neighbours are kerned as if they were
        // adjacent.
        if (!def) continue;
        if (previous) pen += static_cast<float>(config_->getKerning(previous, cp));
        previous = cp;
        Rect box(pen + static_cast<float>(def->xOffset), static_cast<float>(def->yOffset),
                 def->rect.size.width, def->rect.size.height);
        // A glyph without an area, as a space may be, makes no quad but still moves the pen.
        if (box.size.width > 0 && box.size.height > 0) lines.back().push_back({box, def});
        pen += static_cast<float>(def->xAdvance);
        // A glyph may reach beyond its advance: with the pen at 10, offset 1, width 12 and advance
        // 11, the pen ends at 21 but the line is 23 wide.
        widths.back() = std::max(widths.back(), std::max(pen, box.origin.x + box.size.width));
    }

    // 2. the label's size: the widest line, and one line height per line
    const float width = *std::max_element(widths.begin(), widths.end());
    const float height = lineHeight * static_cast<float>(lines.size());
    setContentSize(Size(width, text_.empty() ? 0 : height));

    // 3. quads, lines aligned within the widest, y up from the label's bottom
    for (size_t i = 0; i < lines.size(); ++i) {
        float shift = 0;
        // With a widest line of 100, a line of 60 moves by 20 when centred and by 40 when aligned
        // right.
        if (alignment_ == TextHAlignment::kCenter) shift = (width - widths[i]) / 2;
        if (alignment_ == TextHAlignment::kRight) shift = width - widths[i];
        // Turns the downward layout into upward coordinates: two lines of height 20 have their
        // tops at 40 and 20, and a glyph with offset 3 and height 12 in the first spans 37 down to
        // 25.
        const float lineTop = height - lineHeight * static_cast<float>(i);
        for (const Placed& placed : lines[i]) {
            const int pageIndex = placed.def->page;
            // A page id outside pages_, even a negative one turned into a huge size_t, gives null
            // here, and the glyph is left out.
            Texture2D* page = getPageTexture(static_cast<size_t>(pageIndex));
            if (!page) continue;
            const float left = shift + placed.box.origin.x;
            const float top = lineTop - placed.box.origin.y;
            const float right = left + placed.box.size.width;
            const float bottom = top - placed.box.size.height;
            const float wide = static_cast<float>(page->getPixelsWide());
            const float high = static_cast<float>(page->getPixelsHigh());
            const Rect& r = placed.def->rect;
            const float u0 = r.origin.x / wide, u1 = (r.origin.x + r.size.width) / wide;
            // The glyph's rectangle is measured from the page's top, so v0 belongs to the top
            // corners and v1 to the bottom ones.
            const float v0 = r.origin.y / high, v1 = (r.origin.y + r.size.height) / high;
            V3F_C4B_T2F_Quad q;
            q.bl = {{left, bottom, 0}, {}, {u0, v1}};
            q.br = {{right, bottom, 0}, {}, {u1, v1}};
            q.tl = {{left, top, 0}, {}, {u0, v0}};
            q.tr = {{right, top, 0}, {}, {u1, v0}};
            quads_.push_back(q);
            quadPages_.push_back(pageIndex);
        }
    }
    // The new quads have no colour yet, so this must follow every rebuild.
    updateColors();
}

void LabelBMFont::updateColors() {
    const bool premultiplied = !pages_.empty() && pages_[0]->hasPremultipliedAlpha();
    const float alpha = opacity_ / 255.0f;
    // Premultiplied pages need the colour scaled by opacity too: red 255 at opacity 128 becomes
    // 128. Page 0 decides for all pages, as it does for the blend function in draw.
    const float k = premultiplied ? alpha : 1.0f;
    const Color4B color(static_cast<uint8_t>(color_.r * k + 0.5f), static_cast<uint8_t>(color_.g * k + 0.5f),
                        static_cast<uint8_t>(color_.b * k + 0.5f), opacity_);
    for (V3F_C4B_T2F_Quad& q : quads_) q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = color;
}

void LabelBMFont::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || quads_.empty()) return;
    const BlendFunc blend = pages_[0]->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                               : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // Works on a copy, so quads_ stays in label space and can be drawn again under another
    // transform; the buffer is kept between frames.
    worldQuads_.resize(quads_.size());
    for (size_t i = 0; i < quads_.size(); ++i) {
        worldQuads_[i] = quads_[i];
        for (V3F_C4B_T2F* v :
             {&worldQuads_[i].bl, &worldQuads_[i].br, &worldQuads_[i].tl, &worldQuads_[i].tr}) {
            Point p = transform.apply(Point(v->vertices.x, v->vertices.y));
            v->vertices.x = p.x;
            v->vertices.y = p.y;
        }
    }
    // Runs of glyphs on the same page go out together.
    size_t start = 0;
    // Runs one step past the last quad to send the final run, and the size test comes first so
    // that quadPages_ is not read out of range. Pages 0, 0, 1 give one draw of two quads and one
    // of a single quad.
    for (size_t i = 1; i <= worldQuads_.size(); ++i) {
        if (i == worldQuads_.size() || quadPages_[i] != quadPages_[start]) {
            renderer->drawQuads(&worldQuads_[start], i - start,
                                pages_[static_cast<size_t>(quadPages_[start])], nullptr, blend);
            start = i;
        }
    }
}

}  // namespace stage
